#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Folders and files of a test changed by mounts, which need the right to mount (root, or a
// container that grants it); Mounted() tells whether it worked, Failure() why not.

// A file in use, as a program holds its file on the tills' own system: no rename over it, no
// deletion, until it is released. It is bound over itself, and a mount point refuses both.
class HeldFile {
public:
    explicit HeldFile(std::filesystem::path file);
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Failure() const { return failure_; }
    // What a restart does to it.
    void Release();

private:
    std::filesystem::path file_;
    bool mounted_ = false;
    std::string failure_;
};

// A small disk (tmpfs) over a folder, whose size can be changed while it is mounted. What it
// holds is lost when the object ends, unless it was copied out with KeepCopy first.
class SmallDisk {
public:
    SmallDisk(std::filesystem::path folder, std::uint64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Failure() const { return failure_; }
    bool Resize(std::uint64_t bytes);
    std::uint64_t UsedBytes() const;
    // Copies what it holds beside the folder, as FOLDER.kept.
    void KeepCopy() const;

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string failure_;
};
