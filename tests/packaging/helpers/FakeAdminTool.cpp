// Stands in for the administration commands a maintainer script runs (addgroup, chgrp,
// deb-systemd-helper), under their names: each call is appended to $FAKE_ADMIN_LOG as the
// command's name and arguments on one line, and succeeds.
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    const char* log = std::getenv("FAKE_ADMIN_LOG");
    if (!log)
        return 1;
    std::ofstream out(log, std::ios::app);
    out << std::filesystem::path(argv[0]).filename().string();
    for (int i = 1; i < argc; ++i)
        out << " " << argv[i];
    out << "\n";
    return out ? 0 : 1;
}
