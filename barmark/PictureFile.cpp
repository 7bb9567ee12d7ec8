#include "barmark/PictureFile.h"

#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A name beside the target that no other call, in this process or another, uses at the same time.
std::FILE* CreateTemporaryBeside(const fs::path& file, fs::path& temporary)
{
    static const unsigned long long processPart = std::random_device{}() * 0x100000000ull + std::random_device{}();
    static std::atomic<unsigned long long> counter{0};
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = file;
        temporary += "." + std::to_string(processPart) + "-" + std::to_string(counter++) + ".tmp";
        // "x": fails instead of opening a file that already exists.
        if (std::FILE* out = std::fopen(temporary.c_str(), "wbx"))
            return out;
    }
    return nullptr;
}

bool WriteNewFile(std::FILE* out, const fs::path& file, std::string_view bytes)
{
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fclose(out) == 0 && written;
    std::error_code error;
    if (!written)
        fs::remove(file, error);
    return written;
}

} // namespace

bool WritePictureFile(const fs::path& file, std::string_view bytes)
{
    if (file.empty() || !file.has_filename())
        return false;
    // A new picture is written in place: there is no old one to keep whole meanwhile.
    if (std::FILE* out = std::fopen(file.c_str(), "wbx"))
        return WriteNewFile(out, file, bytes);
    fs::path temporary;
    std::FILE* out = CreateTemporaryBeside(file, temporary);
    if (!out)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fclose(out) == 0 && written;

    std::error_code error;
    std::error_code missing;
    fs::file_status existing = fs::status(file, missing);
    if (written && fs::is_regular_file(existing))
        fs::permissions(temporary, existing.permissions(), error);
    if (written && !error) {
        fs::rename(temporary, file, error);
        if (!error)
            return true;
    }
    fs::remove(temporary, error);
    return false;
}
