#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

// A fresh folder of the system's temporary folder for one test of a Windows program,
// removed with everything in it afterwards.
class WindowsTempFolder {
public:
    WindowsTempFolder()
    {
        for (unsigned attempt = GetTickCount();; ++attempt) {
            path_ = std::filesystem::temp_directory_path() /
                    ("ventaro-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt));
            if (CreateDirectoryW(path_.wstring().c_str(), nullptr) || GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    ~WindowsTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WindowsTempFolder(const WindowsTempFolder&) = delete;
    WindowsTempFolder& operator=(const WindowsTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
