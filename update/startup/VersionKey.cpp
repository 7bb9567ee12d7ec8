#include "update/startup/VersionKey.h"

#include <cstdlib>

namespace {

constexpr int PartCount = 4;
constexpr size_t PartWidth = 4;

double KeyValue(std::string_view key)
{
    return std::strtod(std::string(key).c_str(), nullptr);
}

} // namespace

std::string VersionKey(std::string_view dottedVersion)
{
    std::string key;
    for (int part = 0; part < PartCount; ++part) {
        size_t dot = dottedVersion.find('.');
        std::string_view text = dottedVersion.substr(0, dot);
        if (text.size() < PartWidth)
            key.append(PartWidth - text.size(), '0');
        key += text;
        dottedVersion = dot == std::string_view::npos ? std::string_view() : dottedVersion.substr(dot + 1);
    }
    return key;
}

bool IsNewerVersionKey(std::string_view candidate, std::string_view current)
{
    return KeyValue(candidate) > KeyValue(current);
}
