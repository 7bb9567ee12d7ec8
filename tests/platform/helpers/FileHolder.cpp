// Holds a file as a program that has it open does, for the tests of files in use on Windows:
//   file_holder FILE READY RELEASE
// opens FILE without sharing its deletion, signals the event named READY, waits until the
// event named RELEASE is signalled, then closes the file and ends. Exit code 1 when the file
// or an event could not be opened.
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (file == INVALID_HANDLE_VALUE || !ready || !release)
        return 1;
    SetEvent(ready);
    WaitForSingleObject(release, INFINITE);
    CloseHandle(file);
    return 0;
}
