#include <cstdio>

int main()
{
    std::fputs("ventaro-boot: the boot-time helper is not built yet.\n", stderr);
    return 1;
}
