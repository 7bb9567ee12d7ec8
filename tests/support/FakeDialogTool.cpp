// Stands in for the desktop's dialog tool: appends its arguments, one a line and an empty
// line after them, to the file named by FAKE_DIALOG_LOG, after a short wait so that a
// caller that does not wait for it is caught.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

int main(int argc, char** argv)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const char* log = std::getenv("FAKE_DIALOG_LOG");
    if (!log)
        return 2;
    std::ofstream out(log, std::ios::app);
    for (int i = 0; i < argc; ++i)
        out << argv[i] << '\n';
    out << '\n';
    return 0;
}
