#include "update/source/PartialDownload.h"

#include "platform/FileOps.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <charconv>

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& package, std::string_view suffix)
{
    fs::path file = package;
    file += PathOfText(suffix);
    return file;
}

// One value a line, "Name: value", as the answer's headers stood.
constexpr std::string_view UrlName = "URL";
constexpr std::string_view SizeName = "Size";
constexpr std::string_view EtagName = "ETag";
constexpr std::string_view ModifiedName = "Last-Modified";

} // namespace

fs::path PartialBodyFile(const fs::path& package)
{
    return WithSuffix(package, PartialSuffix);
}

fs::path PartialValidatorFile(const fs::path& package)
{
    return WithSuffix(package, ValidatorSuffix);
}

std::optional<PartialDownload> ReadPartialDownload(const fs::path& package)
{
    std::optional<std::string> bytes = ReadWholeFile(PartialValidatorFile(package));
    if (!bytes)
        return std::nullopt;
    PartialDownload partial;
    for (const TextLine& line : SplitLines(*bytes)) {
        std::string_view text = line.text;
        size_t colon = text.find(": ");
        if (colon == std::string_view::npos)
            return std::nullopt;
        std::string_view name = text.substr(0, colon);
        std::string value(text.substr(colon + 2));
        if (name == UrlName) {
            partial.url = value;
        } else if (name == SizeName) {
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), partial.totalSize);
            if (error != std::errc() || end != value.data() + value.size())
                return std::nullopt;
        } else if (name == EtagName) {
            partial.etag = value;
        } else if (name == ModifiedName) {
            partial.lastModified = value;
        }
    }
    if (partial.url.empty())
        return std::nullopt;
    return partial;
}

bool WritePartialDownload(const fs::path& package, const PartialDownload& partial)
{
    std::string text;
    for (const auto& [name, value] : {std::pair {UrlName, partial.url}, std::pair {SizeName, std::to_string(partial.totalSize)},
                                      std::pair {EtagName, partial.etag}, std::pair {ModifiedName, partial.lastModified}}) {
        if (value.find_first_of("\r\n") != std::string::npos)
            return false;
        text += std::string(name) + ": " + value + "\n";
    }
    return ReplaceFileAtomically(PartialValidatorFile(package), text);
}

void DeletePartialDownload(const fs::path& package)
{
    DeleteFile(PartialBodyFile(package));
    DeleteFile(PartialValidatorFile(package));
}

std::string ResumeValidator(const PartialDownload& partial)
{
    bool strong = partial.etag.starts_with('"') && partial.etag.size() >= 2 && partial.etag.ends_with('"');
    return strong ? partial.etag : partial.lastModified;
}

void DeletePartialDownloadsExcept(const fs::path& folder, const std::set<std::string>& packages)
{
    std::error_code error;
    std::set<std::string> unwanted;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::string name = TextOfPath(entry->path().filename());
        if (name.size() > ValidatorSuffix.size() && name.ends_with(ValidatorSuffix)) {
            std::string package = name.substr(0, name.size() - ValidatorSuffix.size());
            // The package of the list is that file, in whatever case the system finds it.
            bool offered = std::any_of(packages.begin(), packages.end(),
                                       [&](const std::string& offer) { return SameFileName(offer, package); });
            if (!offered)
                unwanted.insert(package);
        }
    }
    for (const std::string& package : unwanted)
        DeletePartialDownload(folder / PathOfText(package));
}
