#include "barmark.h"

#include <cstdio>

extern "C" __attribute__((visibility("default"))) int DrawEan13(const char*, const char*)
{
    std::fputs("Barmark: the bar-code library is not built yet.\n", stderr);
    return 0;
}
