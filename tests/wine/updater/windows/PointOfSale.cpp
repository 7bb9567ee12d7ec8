// "Ventaro.exe" of a till under Wine, the point-of-sale program of the tests: notes its start
// in the file named by VENTARO_POS_MARK ("Ventaro N PID"), and stays VENTARO_POS_SECONDS
// seconds, as the sales application stays. N is the version the build gives it.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

int main()
{
    if (const char* mark = std::getenv("VENTARO_POS_MARK"))
        std::ofstream(mark, std::ios::app) << "Ventaro " << POINT_OF_SALE_VERSION << " " << GetCurrentProcessId() << "\n";
    const char* seconds = std::getenv("VENTARO_POS_SECONDS");
    Sleep(static_cast<DWORD>(seconds ? std::atoi(seconds) : 0) * 1000);
    return 0;
}
