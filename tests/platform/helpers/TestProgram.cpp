// A program for the process and registry tests, started under whatever name a test needs:
//   sleep MS             sleeps, then ends
//   mark FILE MS         sleeps, then writes its session id and working folder to FILE
//   kill NAME            ends the processes of that name, itself included, then says so
//   write-registry PREFIX COUNT
//                        writes COUNT values named PREFIX0.. under the HKLM RunOnce key
//   replace FILE TEXT    replaces the file whole by the text; 1 when that failed
//   SCRIPT               as the interpreter a script names in its "#!" line: sleeps 30 s
#include "platform/Process.h"
#include "platform/RegistryEditor.h"
#include "platform/WholeFile.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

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
        std::ofstream(temporary) << getsid(0) << "\n" << std::filesystem::current_path().string() << "\n";
        std::filesystem::rename(temporary, argv[2]);
        return 0;
    }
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
