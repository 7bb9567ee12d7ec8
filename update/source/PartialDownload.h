#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// What is kept of a package download that ended early, beside the package's own name: the
// bytes that arrived in the name followed by PartialSuffix, and what they are part of in the
// name followed by ValidatorSuffix. The second is written before the first and deleted after
// it, so kept bytes never lie there without it.
struct PartialDownload {
    // The URL they came from, as it was asked for.
    std::string url;
    // The size of the whole package, as the answer announced it.
    std::int64_t totalSize = -1;
    // The answer's ETag and Last-Modified, as sent; empty when it had none.
    std::string etag;
    std::string lastModified;

    bool operator==(const PartialDownload&) const = default;
};

inline constexpr std::string_view PartialSuffix = ".partial";
inline constexpr std::string_view ValidatorSuffix = ".partial.validator";

std::filesystem::path PartialBodyFile(const std::filesystem::path& package);
std::filesystem::path PartialValidatorFile(const std::filesystem::path& package);

// Nothing when there is no readable description beside the package.
std::optional<PartialDownload> ReadPartialDownload(const std::filesystem::path& package);
// False when it could not be written, or holds a line end that the file cannot keep.
bool WritePartialDownload(const std::filesystem::path& package, const PartialDownload& partial);
// Deletes the kept bytes, then their description.
void DeletePartialDownload(const std::filesystem::path& package);

// What the next request names the kept bytes by in If-Range: a strong ETag, else the
// Last-Modified date; empty when there is neither, and the bytes cannot be resumed.
std::string ResumeValidator(const PartialDownload& partial);

// Deletes what is kept of every package download in the folder except those of the named
// packages.
void DeletePartialDownloadsExcept(const std::filesystem::path& folder, const std::set<std::string>& packages);
