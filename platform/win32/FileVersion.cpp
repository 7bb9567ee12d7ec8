#include "platform/FileVersion.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

std::string Word(DWORD bits)
{
    return std::to_string(static_cast<std::int16_t>(bits & 0xFFFF));
}

} // namespace

std::string GetFileVersionText(const std::filesystem::path& file)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return "";
    std::vector<unsigned char> block(size);
    VS_FIXEDFILEINFO* record = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())
        || !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&record), &length) || length < sizeof *record
        || record->dwSignature != VS_FFI_SIGNATURE)
        return "";
    return Word(record->dwFileVersionMS >> 16) + "." + Word(record->dwFileVersionMS) + "." + Word(record->dwFileVersionLS >> 16)
        + "." + Word(record->dwFileVersionLS);
}
