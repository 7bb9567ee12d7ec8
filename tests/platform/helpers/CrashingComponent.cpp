// A component whose registration brings its process down.
#include <cstdint>
#include <cstdlib>

extern "C" std::int32_t DllRegisterServer()
{
    std::abort();
}
