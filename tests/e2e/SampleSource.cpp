#include "e2e/SampleSource.h"

#include "e2e/FileBytes.h"

#include "support/ChildProcess.h"

#include <random>

namespace fs = std::filesystem;

namespace {

// Bytes that do not compress, the same for the same seed.
std::string Noise(size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

std::string Description(const SampleSource::Choices& choices)
{
    std::string text;
    if (!choices.updater.empty())
        text += "[updater]\nprogram = " + choices.updater.string() + "\n\n";
    text += "[update 1]\ndate = 03.02.2025\npackage = 1-Casa.upd\nfolder = updates/1\n"
            "details = Casa noua: bonuri fiscale cu TVA^ rapoarte Z\nlink = https://ventaro.example/note/1.html\n\n"
            "[update 2]\ndate = 10.02.2025\npackage = 2-Rapoarte.upd\nfolder = updates/2\n"
            "details = Rapoarte de vanzari pe casier\n\n"
            "[update 3]\ndate = 17.02.2025\npackage = 3-Preturi.upd\nfolder = updates/3\n"
            "details = Preturi noi si componenta grid\nrevision = " + std::to_string(choices.thirdRevision) + "\n";
    return text;
}

} // namespace

std::string SampleSource::Prices(const std::string& edition)
{
    return "preturi " + edition + "\n" + Noise(1 << 20, 3);
}

bool SampleSource::Publish(const Choices& choices)
{
    fs::path updates = work_ / "updates";
    fs::remove_all(updates);
    WriteBytes(updates / "1/Ventaro.exe", programs_.pointOfSale, fs::perms(0755));
    WriteBytes(updates / "1/bonuri.dat", "bonuri 1\n" + Noise(200000, 1));
    WriteBytes(updates / "1/Rapoarte/Z.rpt", "raport Z 1\n");
    WriteBytes(updates / "2/Rapoarte/Z.rpt", "raport Z 2\n");
    WriteBytes(updates / "2/Rapoarte/Casier.rpt", "raport pe casier 2\n");
    fs::create_directories(updates / "3");
    fs::copy_file(programs_.component, updates / "3/grid.ocx");
    WriteBytes(updates / "3/preturi.dat", Prices(choices.pricesEdition));
    WriteBytes(updates / "3/bonuri.dat", "bonuri 3\n" + Noise(300000, 2));
    WriteBytes(updates / "3/Rapoarte/Z.rpt", "raport Z 3\n");
    WriteBytes(work_ / "source.txt", Description(choices));

    std::vector<std::string> command = {MKUPDATESOURCE_PROGRAM};
    if (!choices.signingKey.empty())
        command.insert(command.end(), {"--sign", choices.signingKey.string()});
    command.insert(command.end(), {(work_ / "source.txt").string(), Root().string()});
    ChildEnd end = RunProgram(command, {.output = work_ / "publish.out", .errors = work_ / "publish.err"},
                              std::chrono::seconds(60));
    errors_ = end.exitCode == 0 ? "" : "mkupdatesource failed: " + work_.Read("publish.err");
    return end.exitCode == 0;
}

std::optional<std::string> SampleSource::PublishSigned()
{
    fs::path publicKey = work_ / "shop.pub";
    ChildEnd made = RunProgram({"minisign", "-G", "-W", "-p", publicKey.string(), "-s", SigningKey().string()},
                               {.output = work_ / "keys.out", .errors = work_ / "keys.err"}, std::chrono::seconds(60));
    if (made.exitCode != 0) {
        errors_ = "minisign made no key: " + work_.Read("keys.err");
        return std::nullopt;
    }
    if (!Publish({.signingKey = SigningKey()}))
        return std::nullopt;
    // The comment line, then the key.
    std::vector<std::string> lines = LinesOf(ReadBytes(publicKey));
    if (lines.size() != 2) {
        errors_ = "minisign's public key is not two lines";
        return std::nullopt;
    }
    return lines[1];
}
