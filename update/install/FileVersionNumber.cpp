#include "update/install/FileVersionNumber.h"

#include "platform/FileVersion.h"

#include <charconv>
#include <string>

std::optional<std::uint64_t> VersionNumberOf(const std::string& dottedVersion)
{
    std::uint64_t number = 0;
    int parts = 0;
    for (size_t at = 0; at <= dottedVersion.size(); ++parts) {
        size_t dot = dottedVersion.find('.', at);
        if (dot == std::string::npos)
            dot = dottedVersion.size();
        int word = 0;
        const char* first = dottedVersion.data() + at;
        const char* last = dottedVersion.data() + dot;
        auto [end, error] = std::from_chars(first, last, word);
        if (error != std::errc() || end != last || word < -32768 || word > 65535 || parts == 4)
            return std::nullopt;
        number = number << 16 | static_cast<std::uint16_t>(word);
        at = dot + 1;
    }
    if (parts != 4)
        return std::nullopt;
    return number;
}

std::optional<std::uint64_t> FileVersionNumber(const std::filesystem::path& file)
{
    return VersionNumberOf(GetFileVersionText(file));
}
