// A program for the process and registry tests, started under whatever name a test needs:
//   sleep MS             sleeps, then ends
//   mark FILE MS         sleeps, then writes how it was started (POSIX: its session id;
//                        Windows: the window state it was asked for, -1 for none) and its
//                        working folder to FILE
//   arguments FILE ...   writes the arguments after FILE to FILE, each followed by a NUL
//   exit-windows MODE MS asks the system to end in that mode (ExitWindowsMode), then says
//                        "asked", waits, says "survived" and ends with 3
//   kill NAME            ends the processes of that name, itself included, then says so
//   kill-others NAME     ends the other processes of that name; 4 when it goes by it, else 5
//   write-registry PREFIX COUNT
//                        writes COUNT values named PREFIX0.. under the HKLM RunOnce key
//   replace FILE TEXT    replaces the file whole by the text; 1 when that failed (POSIX)
//   SCRIPT               as the interpreter a script names in its "#!" line: sleeps 30 s
#include "platform/Process.h"
#include "platform/RegistryEditor.h"
#include "platform/Shutdown.h"
#include "platform/WholeFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace {

long HowStarted()
{
#ifdef _WIN32
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    return startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : -1;
#else
    return getsid(0);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[2])));
        return 0;
    }
    if (mode == "mark" && argc == 4) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[3])));
        std::string temporary = std::string(argv[2]) + ".part";
        std::ofstream(temporary) << HowStarted() << "\n" << std::filesystem::current_path().string() << "\n";
        std::filesystem::rename(temporary, argv[2]);
        return 0;
    }
    if (mode == "arguments" && argc >= 3) {
        std::ofstream out(argv[2], std::ios::binary);
        for (int i = 3; i < argc; ++i)
            out << argv[i] << '\0';
        return 0;
    }
    if (mode == "exit-windows" && argc == 4) {
        ExitWindowsMode(std::stoi(argv[2]));
        std::cout << "asked" << std::endl;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[3])));
        std::cout << "survived" << std::endl;
        return 3;
    }
    if (mode == "kill-others" && argc == 3)
        return KillOtherProcesses(argv[2]) ? 4 : 5;
    if (mode == "kill" && argc == 3) {
        KillProcess(argv[2]);
        return 3;
    }
    if (mode == "write-registry" && argc == 4) {
        RegistryEditor editor;
        if (!editor.OpenRegistryKey(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"))
            return 1;
        for (int i = 0; i < std::stoi(argv[3]); ++i)
            if (!editor.WriteRegistryValue(argv[2] + std::to_string(i), "value " + std::to_string(i), RegSz))
                return 1;
        return 0;
    }
    if (mode == "replace" && argc == 4)
        return ReplaceFileAtomically(argv[2], argv[3]) ? 0 : 1;
    if (argc == 2 && std::filesystem::is_regular_file(argv[1])) {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    return 2;
}
