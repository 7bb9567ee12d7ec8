// A component whose registration never returns.
#include <cstdint>

#include <unistd.h>

extern "C" std::int32_t DllRegisterServer()
{
    for (;;)
        pause();
}
