#include "platform/IniValue.h"

#include "platform/Profile.h"
#include "platform/TextLines.h"

namespace {

// The value is read into a buffer of 750 characters that ends with a terminating zero.
constexpr size_t MaxValueLength = 749;

} // namespace

std::string ReadIniValue(std::string_view section, std::string_view key, const std::filesystem::path& file)
{
    std::string value = ReadProfileString(file, section, ToLowerAscii(key), "");
    if (value.size() > MaxValueLength)
        value.resize(MaxValueLength);
    return value;
}

bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   const std::filesystem::path& file)
{
    return WriteProfileString(file, section, ToUpperAscii(key), value);
}
