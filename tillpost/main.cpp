#include <cstdio>

int main()
{
    std::fputs("tillpost: the fiscal printer sender is not built yet.\n", stderr);
    return 1;
}
