#pragma once

#include <cstdlib>
#include <string>
#include <vector>

// The variables that load a library of the tests into a child of either build: a child built
// with AddressSanitizer would otherwise refuse a library loaded before the sanitizer's own.
inline std::vector<std::string> PreloadVariables(const std::string& library)
{
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    return {"LD_PRELOAD=" + library,
            "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0"};
}
