#include "platform/Components.h"

#include <windows.h>

#include <ole2.h>

ComponentRegistration RegisterComponent(const std::filesystem::path& file)
{
    // Made absolute, so that a bare file name is never looked for in the library paths.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        return {};
    // A file that is no library fails quietly, without a box for the user.
    UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryW(absolute.c_str());
    SetErrorMode(errorMode);
    if (!library)
        return {};
    using EntryPoint = HRESULT(STDAPICALLTYPE*)();
    // Through the type of a function without arguments, which any function pointer converts to.
    auto registerServer =
        reinterpret_cast<EntryPoint>(reinterpret_cast<void (*)()>(GetProcAddress(library, "DllRegisterServer")));
    ComponentRegistration registration;
    if (registerServer) {
        // As RegSvr32 does: components count on OLE being initialised on the calling thread.
        HRESULT ole = OleInitialize(nullptr);
        HRESULT result = registerServer();
        if (SUCCEEDED(ole))
            OleUninitialize();
        registration.status = result;
        registration.outcome =
            FAILED(result) ? ComponentRegistration::Outcome::Failed : ComponentRegistration::Outcome::Registered;
    }
    FreeLibrary(library);
    return registration;
}
