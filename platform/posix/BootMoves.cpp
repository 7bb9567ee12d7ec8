#include "platform/BootMoves.h"

#include "platform/PathText.h"
#include "platform/RegistryStore.h"

#include <algorithm>

namespace {

std::string OperationsKey()
{
    return KeyPath(RegistryRoot::LocalMachine, PendingOperationsKey);
}

std::vector<PendingFileOperation> Decode(const std::optional<RegistryValue>& value)
{
    std::vector<PendingFileOperation> operations;
    if (!value || value->type != RegMultiSz)
        return operations;
    std::vector<std::string> texts;
    std::string_view data = value->data;
    for (size_t nul; (nul = data.find('\0')) != std::string_view::npos;) {
        texts.emplace_back(data.substr(0, nul));
        data.remove_prefix(nul + 1);
    }
    // The list ends with one more NUL, read above as a last empty text. A source without
    // its target is left out rather than read as a deletion.
    if (texts.size() % 2 == 1)
        texts.pop_back();
    for (size_t i = 0; i + 1 < texts.size(); i += 2)
        operations.push_back({texts[i], texts[i + 1]});
    return operations;
}

RegistryValue Encode(const std::vector<PendingFileOperation>& operations)
{
    RegistryValue value{RegMultiSz, {}};
    for (const PendingFileOperation& operation : operations)
        value.data += operation.source + '\0' + operation.target + '\0';
    value.data += '\0';
    return value;
}

void Store(RegistryFile& file, const std::vector<PendingFileOperation>& operations)
{
    if (operations.empty())
        file.DeleteValue(OperationsKey(), PendingOperationsValue);
    else
        file.SetValue(OperationsKey(), PendingOperationsValue, Encode(operations));
}

} // namespace

bool ScheduleReplaceAtBoot(const std::string& source, const std::string& target)
{
    return ChangeRegistry(RegistryRoot::LocalMachine, [&](RegistryFile& file) {
        std::vector<PendingFileOperation> operations = Decode(file.Value(OperationsKey(), PendingOperationsValue));
        operations.push_back({target, ""});
        operations.push_back({source, target});
        Store(file, operations);
        return true;
    });
}

std::vector<PendingFileOperation> ReadPendingFileOperations()
{
    return Decode(ReadRegistry(RegistryRoot::LocalMachine).file.Value(OperationsKey(), PendingOperationsValue));
}

bool RemovePendingFileOperations(const std::vector<PendingFileOperation>& done)
{
    return ChangeRegistry(RegistryRoot::LocalMachine, [&](RegistryFile& file) {
        std::vector<PendingFileOperation> operations = Decode(file.Value(OperationsKey(), PendingOperationsValue));
        for (const PendingFileOperation& operation : done)
            if (auto found = std::find(operations.begin(), operations.end(), operation); found != operations.end())
                operations.erase(found);
        Store(file, operations);
        return true;
    });
}

std::string PendingOperationsPlace()
{
    return "the registry store in " + TextOfPath(RegistryFolder());
}
