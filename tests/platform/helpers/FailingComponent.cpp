// A component whose registration fails: it answers E_FAIL, as a component that cannot write
// what it registers does.
#include <cstdint>

extern "C" std::int32_t DllRegisterServer()
{
    return static_cast<std::int32_t>(0x80004005u);
}
