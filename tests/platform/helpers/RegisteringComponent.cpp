// A component that registers itself: each registration adds a line to the file named by
// $VENTARO_TEST_MARK.
#include <cstdint>
#include <cstdlib>
#include <fstream>

extern "C" std::int32_t DllRegisterServer()
{
    if (const char* mark = std::getenv("VENTARO_TEST_MARK"))
        std::ofstream(mark, std::ios::app) << "registered\n";
    return 0;
}
