#include "platform/Components.h"

#include <dlfcn.h>

#include <cstdint>
#include <string>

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
