#include "platform/BootMoves.h"

#include "platform/RegistryEditor.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace {

// The system keeps its own form of a path ("\??\C:\..."); a target that is to be replaced
// starts with "!".
std::string PlainPath(std::string_view path)
{
    if (path.starts_with('!'))
        path.remove_prefix(1);
    if (path.starts_with("\\??\\"))
        path.remove_prefix(4);
    return std::string(path);
}

} // namespace

bool ScheduleReplaceAtBoot(const std::string& source, const std::string& target)
{
    return MoveFileExW(WideOfText(source).c_str(), WideOfText(target).c_str(),
                       MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING);
}

std::vector<PendingFileOperation> ReadPendingFileOperations()
{
    std::vector<PendingFileOperation> operations;
    RegistryEditor registry;
    if (!registry.OpenRegistryKey(RegistryRoot::LocalMachine, PendingOperationsKey))
        return operations;
    RegistryReading reading = registry.ReadRegistryValue(PendingOperationsValue, false);
    const auto* texts = std::get_if<std::vector<std::string>>(&reading);
    if (!texts)
        return operations;
    // A well-formed list ends with two empty texts (its last NUL and the final one); a
    // source without its target is left out rather than read as a deletion.
    for (size_t i = 0; i + 2 < texts->size(); i += 2)
        operations.push_back({PlainPath((*texts)[i]), PlainPath((*texts)[i + 1])});
    return operations;
}

std::string PendingOperationsPlace()
{
    return "the registry";
}
