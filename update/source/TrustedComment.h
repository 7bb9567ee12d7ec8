#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the trusted comment of a signature says of the file it signs. minisign writes
// "timestamp:N<TAB>file:NAME" (and "<TAB>hashed" for a pre-hashed signature) unless it is
// given a comment of its own; a field the comment does not hold in that form is none.
struct TrustedComment {
    // Seconds since 1970 when the file was signed.
    std::optional<std::uint64_t> timestamp;
    // The name of the file signed, without its folder.
    std::optional<std::string> file;
};

TrustedComment ReadTrustedComment(std::string_view text);
