// A component that, as many do, counts on the registering program to have initialised OLE on
// its thread, as RegSvr32 does: it fails with CO_E_NOTINITIALIZED when it finds the thread
// without it.
#include <objbase.h>

extern "C" HRESULT DllRegisterServer()
{
    // S_FALSE: the thread's apartment was there already; either way the call is balanced.
    HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(initialised))
        CoUninitialize();
    return initialised == S_FALSE ? S_OK : CO_E_NOTINITIALIZED;
}
