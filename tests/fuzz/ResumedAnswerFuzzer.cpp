#include "update/source/PartialDownload.h"
#include "update/source/ResumedAnswer.h"

#include "fuzz/FuzzTarget.h"
#include "support/TempFolder.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <vector>
#include <string>
#include <string_view>

// Reads what a killed download left beside a package (its description file, on disk) and
// judges an answer's Content-Range, ETag and Last-Modified against it, as the next download
// does. Beyond the sanitizers: a description read is written and read back as the same; an
// answer taken as the rest names exactly the bytes after those kept, to the end of a package
// of the kept size, with no validator other than the kept ones.

namespace {

// The input's parts, separated by NUL bytes: description, Content-Range, ETag,
// Last-Modified, announced size, bytes kept.
std::string Part(std::string_view& text)
{
    size_t nul = text.find('\0');
    std::string part(text.substr(0, nul));
    text.remove_prefix(nul == std::string_view::npos ? text.size() : nul + 1);
    return part;
}

// The digits of the text, at most fifteen.
std::int64_t Number(const std::string& text)
{
    std::int64_t number = 0;
    for (char c : text.substr(0, 15))
        if (std::isdigit(static_cast<unsigned char>(c)))
            number = number * 10 + (c - '0');
    return number;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text = InputText(data, size);
    std::string description = Part(text);
    ResponseHead head;
    head.status = 206;
    head.contentRange = Part(text);
    head.etag = Part(text);
    head.lastModified = Part(text);
    std::string announced = Part(text);
    head.announcedSize = announced.empty() ? -1 : Number(announced);
    std::int64_t held = Number(Part(text));

    static TempFolder folder;
    std::filesystem::path package = folder / "7-Fixes.upd";
    std::ofstream(PartialValidatorFile(package), std::ios::binary) << description;
    std::optional<PartialDownload> kept = ReadPartialDownload(package);
    if (!kept)
        return 0;
    Require(!kept->url.empty(), "a description without its URL is read");
    if (WritePartialDownload(package, *kept))
        Require(ReadPartialDownload(package) == kept, "a description written is read back as it was");

    if (!IsTheRest(head, Resumption{*kept, held}))
        return 0;
    // Read again, apart: "bytes ", then three runs of digits separated by "-" and "/".
    std::string_view range = head.contentRange;
    std::vector<std::int64_t> numbers;
    Require(range.starts_with("bytes "), "an answer taken names bytes");
    range.remove_prefix(6);
    for (char separator : {'-', '/', '\0'}) {
        size_t digits = range.find_first_not_of("0123456789");
        digits = digits == std::string_view::npos ? range.size() : digits;
        Require(digits > 0, "an answer taken has its three numbers");
        std::int64_t number = 0;
        for (char c : range.substr(0, digits))
            number = number > (INT64_MAX - 9) / 10 ? INT64_MAX : number * 10 + (c - '0');
        numbers.push_back(number);
        range.remove_prefix(digits);
        if (separator != '\0') {
            Require(!range.empty() && range.front() == separator, "an answer taken separates its numbers");
            range.remove_prefix(1);
        }
    }
    Require(range.empty(), "an answer taken has nothing after its numbers");
    Require(numbers[0] == held && numbers[2] == kept->totalSize && numbers[1] == kept->totalSize - 1,
            "an answer taken is the rest of the package, to its end");
    Require(head.announcedSize < 0 || head.announcedSize == kept->totalSize - held, "an answer taken announces the rest");
    Require(head.etag.empty() || head.etag == kept->etag, "an answer taken has no other ETag");
    Require(head.lastModified.empty() || head.lastModified == kept->lastModified, "an answer taken has no other date");
    return 0;
}
