#pragma once

#include "platform/PathText.h"

#include <algorithm>
#include <string>
#include <string_view>

// A text that names a path, written in a test with "/", as the system writes it: with the
// system's separator of folders in its place.
inline std::string SystemText(std::string_view text)
{
    std::string shaped(text);
    std::replace(shaped.begin(), shaped.end(), '/', TextPathSeparator);
    return shaped;
}

// A path made in a test with "/" in its parts, as a text the system writes: with the
// system's separators.
inline std::string TextOf(const std::filesystem::path& path)
{
    return TextOfPath(std::filesystem::path(path).make_preferred());
}
