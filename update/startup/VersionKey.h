#pragma once

#include <string>
#include <string_view>

// The comparable key of a dotted version "major.minor.build.revision": each of the first
// four parts left-padded with "0" to four characters (longer parts unchanged), joined.
// Missing parts count as empty, so a short version still gives a key.
std::string VersionKey(std::string_view dottedVersion);

// Keys compare as the numeric value of their digit text, in double precision.
bool IsNewerVersionKey(std::string_view candidate, std::string_view current);
