#include "update/startup/FileSize.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int32_t Kilobyte = 1024;
constexpr int32_t Megabyte = 1024 * 1024;

// Rounded to two decimals, a value exactly halfway going to the even digit, written as
// the shortest decimal text.
std::string TwoDecimals(double value)
{
    double rounded = std::nearbyint(value * 100) / 100;
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, rounded);
    return std::string(text, result.ptr);
}

} // namespace

std::string SizeText(int32_t size)
{
    if (size < Kilobyte)
        return std::to_string(size) + " Bytes";
    if (size < Megabyte)
        return TwoDecimals(static_cast<double>(size) / Kilobyte) + " KB";
    return TwoDecimals(static_cast<double>(size) / Megabyte) + " MB";
}

std::string FileSize(const std::filesystem::path& file)
{
    if (file.empty())
        return "";
    std::error_code error;
    std::uintmax_t length = std::filesystem::file_size(file, error);
    if (error)
        return SizeText(-1);
    return SizeText(static_cast<int32_t>(static_cast<uint32_t>(length)));
}
