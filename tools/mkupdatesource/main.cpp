// mkupdatesource [--sign KEYFILE] DESCRIPTION ROOT: makes the update source a description
// file describes, ROOT/CheckInternet.txt and ROOT/VentaroUpdate/. Nothing is written when
// the description is refused. Exit code 0 when the source was written, 1 when the
// description was refused or a file could not be written or signed, 2 for a wrong command
// line.
#include "tools/mkupdatesource/UpdateSource.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void Say(const std::string& text)
{
    std::fprintf(stderr, "mkupdatesource: %s\n", text.c_str());
}

void SayNote(const fs::path& description, const DescriptionNote& note, const char* kind)
{
    std::string where = description.string() + (note.line > 0 ? ":" + std::to_string(note.line) : "");
    Say(where + ": " + kind + note.text);
}

int Usage()
{
    std::fputs("Syntax: mkupdatesource [--sign KEYFILE] DESCRIPTION ROOT\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    fs::path signingKey;
    if (arguments.size() == 4 && arguments[0] == "--sign") {
        signingKey = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
        std::error_code error;
        if (!fs::is_regular_file(signingKey, error)) {
            Say("the key file " + signingKey.string() + " does not exist");
            return 2;
        }
    }
    if (arguments.size() != 2 || arguments[0].starts_with("-"))
        return Usage();
    const fs::path description = arguments[0];
    const fs::path root = arguments[1];

    ReadDescription read = ReadSourceDescription(description);
    if (read.refusals.empty())
        CheckPackageFolders(read);
    for (const DescriptionNote& warning : read.warnings)
        SayNote(description, warning, "warning: ");
    for (const DescriptionNote& refusal : read.refusals)
        SayNote(description, refusal, "");
    if (!read.refusals.empty()) {
        Say("refused; nothing was written");
        return 1;
    }

    Published published = PublishUpdateSource(read.description, root, signingKey);
    for (const fs::path& file : published.written)
        std::printf("%s\n", file.string().c_str());
    for (const std::string& error : published.errors)
        Say(error);
    return published.errors.empty() ? 0 : 1;
}
