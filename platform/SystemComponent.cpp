#include "platform/Components.h"

#include "platform/TextLines.h"

#include <string>

namespace {

// In one pass from left to right: what the removal joins together stays.
void RemoveEvery(std::string& text, std::string_view part)
{
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos;)
        text.erase(at, part.size());
}

} // namespace

bool IsSystemComponent(const std::filesystem::path& file)
{
    std::string path = ToLowerAscii(file.string());
    for (std::string_view runtime : {"msvcr80.dll", "msvcp80.dll", "msvcm80.dll"})
        RemoveEvery(path, runtime);
    if (path.find(".dll") != std::string::npos)
        return RegisterComponent(file).EntryPointCalled();
    return path.find(".ocx") != std::string::npos;
}
