/*
 * Names the detached signature that belongs to a file and has minisign make it, turning the way
 * that program ended into an empty string or an error text.
 */
#include "tools/mkupdatesource/FileSigning.h"

#include "platform/Process.h"

std::filesystem::path SignatureOf(const std::filesystem::path& file)
{
    return file.string() + ".minisig";
}

std::string SignFile(const std::filesystem::path& keyFile, const std::filesystem::path& file)
{
    std::optional<int> exitCode = RunToEnd({"minisign", "-S", "-s", keyFile.string(), "-m", file.string()});
    if (!exitCode)
        return "minisign could not be started, or was ended by a signal";
    if (*exitCode != 0)
        return "minisign ended with exit code " + std::to_string(*exitCode);
    return {};
}
