#include <cstdio>

int main()
{
    std::fputs("update.exe: the updater is not built yet.\n", stderr);
    return 1;
}
