#include "tillpost/ErrorCodes.h"
#include "tillpost/Frames.h"

#include "fuzz/FuzzTarget.h"
#include "fuzz/PrinterRun.h"
#include "platform/WholeFile.h"

#include <algorithm>

// Reads arbitrary bytes as what a printer answers, on the serial line or socket, to the
// probes and the commands of a receipt. Beyond the sanitizers, it checks that the run ends
// with one of the codes of a printer's faults; that every frame the sender writes is whole;
// and that the check-number file is there after a run that succeeded, and when it is there
// holds the receipt number of the last answer read, which was the final one.

namespace {

constexpr int RunCodes[] = {NoError,    CommunicationTimeout, ChecksumError, InvalidData,
                            NackReceived, GeneralError,       SendError};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrinterRun run;
    Wire wire;
    wire.toSender = InputText(data, size);
    int code = run.Send(wire);
    Require(std::find(std::begin(RunCodes), std::end(RunCodes), code) != std::end(RunCodes),
            "the run ends with a code of a printer's fault");
    for (const std::string& frame : wire.frames)
        Require(frame.size() >= 3 && frame.back() == LineFeed, "every frame is whole");

    std::optional<std::string> checkNumber = ReadWholeFile(run.CheckNumberFile());
    Require(checkNumber || code != NoError, "a receipt that succeeded leaves its number");
    if (checkNumber) {
        std::string_view read = wire.Read();
        Require(read.size() >= FinalAnswerLength, "the number comes from a final answer");
        std::string_view final = read.substr(read.size() - FinalAnswerLength);
        Require(*checkNumber == "[check]\r\nnumber=" + std::string(final.substr(8, 5)) + "\r\n",
                "the number is the final answer's");
    }
    return 0;
}
