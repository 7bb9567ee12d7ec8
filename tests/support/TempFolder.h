#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        std::error_code error;
        bool made = false;
        // A name taken, even by a folder another process is removing right then, is passed by.
        do {
            path_ = std::filesystem::temp_directory_path() / ("ventaro-test-" + std::to_string(random()));
            made = std::filesystem::create_directory(path_, error);
        } while (!made && (!error || error == std::errc::file_exists));
        if (!made)
            throw std::filesystem::filesystem_error("cannot make a test folder", path_, error);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!kept_)
            std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Leaves the folder in place at the end, to be looked at.
    void Keep() { kept_ = true; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const
    {
        std::filesystem::path file = path_ / name;
        // Lets the name carry subfolders, as in a/b.txt.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    std::string Read(const std::filesystem::path& name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};
