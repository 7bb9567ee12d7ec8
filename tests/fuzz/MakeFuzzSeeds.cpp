#include "fuzz/PrinterRun.h"

#include "support/PeImage.h"
#include "tools/ecr-sim/EcrSimulator.h"

#include <cstdio>
#include <fstream>

// Makes the seeds that are better made than kept: PE files with a version resource, a copy
// of a library of ours with its version record, and the answers of a simulated printer to
// the receipt of the printer target. Usage: make_fuzz_seeds CORPUS-FOLDER VERSIONED-ELF

namespace {

namespace fs = std::filesystem;

void WriteSeed(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::string PrinterAnswers(SimulatorConfig config)
{
    EcrSimulator printer(std::move(config));
    Wire wire;
    wire.answer = [&](std::string_view frame) {
        std::string bytes;
        for (const Answer& answer : printer.Receive(frame))
            bytes += answer.bytes;
        return bytes;
    };
    PrinterRun().Send(wire);
    return wire.toSender;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS-FOLDER VERSIONED-ELF\n");
        return 2;
    }
    const fs::path corpus = argv[1];

    const fs::path versions = corpus / "file_version_fuzzer";
    WriteSeed(versions, "narrow.dll", PeImage(false, {1, 2, 0, 15}).Bytes());
    WriteSeed(versions, "wide.ocx", PeImage(true, {65535, 32768, 32767, 0}).Bytes());
    std::error_code error;
    fs::copy_file(argv[2], versions / "versioned.so", fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "make_fuzz_seeds: %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }

    const fs::path answers = corpus / "printer_answers_fuzzer";
    SimulatorConfig secondType;
    secondType.answersType0 = false;
    SimulatorConfig nack;
    nack.faults.push_back({FaultKind::Nack, FaultTarget::Command, 3});
    SimulatorConfig badFinal;
    badFinal.faults.push_back({FaultKind::BadChecksum, FaultTarget::Final});
    WriteSeed(answers, "receipt", PrinterAnswers({}));
    WriteSeed(answers, "second-type", PrinterAnswers(secondType));
    WriteSeed(answers, "nack", PrinterAnswers(nack));
    WriteSeed(answers, "final-checksum", PrinterAnswers(badFinal));
    return 0;
}
