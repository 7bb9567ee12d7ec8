#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

// Whether a test program built for Windows runs under Wine, for the few expectations that
// note where Wine's behaviour differs from Windows'.
inline bool UnderWine()
{
#ifdef _WIN32
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}
