#include "platform/FileOps.h"
#include "platform/WholeFile.h"

#include "support/TempFolder.h"

#include <windows.h>
// The system's DeleteFile is a macro of windows.h; the one tested is the function of FileOps.h.
#undef DeleteFile

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

// file_holder holding a file open, without delete sharing, until it is let go.
class OtherProgramHolding {
public:
    explicit OtherProgramHolding(const fs::path& file)
    {
        const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
        const std::wstring readyName = L"ventaro-held-" + tag, releaseName = L"ventaro-release-" + tag;
        ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
        release_ = CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str());
        std::wstring commandLine = L"\"" + fs::path(FILE_HOLDER).native() + L"\" \"" + file.native() + L"\" " + readyName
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

TEST(FileInUse, AFileAnotherProgramOpenedWithoutDeleteSharingIsInUseUntilItIsClosed)
{
    TempFolder folder;
    fs::path held = folder.Write("Ventaro.exe", "old till");
    fs::path replacement = folder.Write("Ventaro.exe_temp", "new till");
    OtherProgramHolding other(held);
    ASSERT_TRUE(other.Holds());

    EXPECT_FALSE(DeleteFileW(held.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFile(held));
    EXPECT_FALSE(MoveFileOver(replacement, held));
    EXPECT_FALSE(MoveFileOver(held, folder / "elsewhere"));
    EXPECT_FALSE(CopyFileOver(replacement, held));
    EXPECT_FALSE(ReplaceFileAtomically(held, "new till"));
    EXPECT_EQ(ReadWholeFile(held), "old till");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);

    other.LetGo();
    EXPECT_TRUE(MoveFileOver(replacement, held));
    EXPECT_EQ(ReadWholeFile(held), "new till");
    EXPECT_TRUE(DeleteFile(held));
}

} // namespace
