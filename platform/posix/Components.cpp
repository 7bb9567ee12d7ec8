#include "platform/Components.h"

#include "platform/TextLines.h"

#include <dlfcn.h>

#include <cstdint>
#include <string>

namespace {

// In one pass from left to right: what the removal joins together stays.
void RemoveEvery(std::string& text, std::string_view part)
{
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos;)
        text.erase(at, part.size());
}

} // namespace

int RegisterComponent(const std::filesystem::path& file)
{
    // Made absolute, so that a bare file name is never looked for in the library paths.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        return 0;
    void* library = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 0;
    using EntryPoint = std::int32_t (*)();
    auto registerServer = reinterpret_cast<EntryPoint>(dlsym(library, "DllRegisterServer"));
    if (registerServer)
        registerServer();
    dlclose(library);
    return registerServer ? 1 : 0;
}

bool IsSystemComponent(const std::filesystem::path& file)
{
    std::string path = ToLowerAscii(file.string());
    for (std::string_view runtime : {"msvcr80.dll", "msvcp80.dll", "msvcm80.dll"})
        RemoveEvery(path, runtime);
    if (path.find(".dll") != std::string::npos)
        return RegisterComponent(file) == 1;
    return path.find(".ocx") != std::string::npos;
}
