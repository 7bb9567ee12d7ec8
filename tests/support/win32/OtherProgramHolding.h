#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

// A program of the tests, file_holder (tests/platform/helpers/FileHolder.cpp), holding a file
// open as another program would, without sharing its deletion, until it is let go.
class OtherProgramHolding {
public:
    OtherProgramHolding(const std::filesystem::path& holder, const std::filesystem::path& file)
    {
        static int made = 0;
        const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
        const std::wstring readyName = L"ventaro-held-" + tag, releaseName = L"ventaro-release-" + tag;
        ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
        release_ = CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str());
        std::wstring commandLine = L"\"" + holder.native() + L"\" \"" + file.native() + L"\" " + readyName
            + L" " + releaseName;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_))
            return;
        CloseHandle(process_.hThread);
        // Either it holds the file, or it ended without.
        HANDLE either[] = {ready_, process_.hProcess};
        held_ = WaitForMultipleObjects(2, either, FALSE, 60 * 1000) == WAIT_OBJECT_0;
    }
    ~OtherProgramHolding()
    {
        LetGo();
        CloseHandle(ready_);
        CloseHandle(release_);
    }
    OtherProgramHolding(const OtherProgramHolding&) = delete;
    OtherProgramHolding& operator=(const OtherProgramHolding&) = delete;

    bool Holds() const { return held_; }

    // Once this returns, the program has closed the file and ended.
    void LetGo()
    {
        if (!process_.hProcess)
            return;
        SetEvent(release_);
        WaitForSingleObject(process_.hProcess, 60 * 1000);
        CloseHandle(process_.hProcess);
        process_.hProcess = nullptr;
    }

private:
    HANDLE ready_ = nullptr;
    HANDLE release_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool held_ = false;
};
