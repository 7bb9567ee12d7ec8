#include "platform/FileVersion.h"

#include "fuzz/FuzzTarget.h"
#include "support/TempFolder.h"

#include <charconv>
#include <string>

// Reads arbitrary bytes as a downloaded program or component and takes its file version.
// Beyond the sanitizers, it checks that the version is nothing or four 16-bit words, each
// written as a signed decimal number, joined by points.

namespace {

bool IsSignedWord(std::string_view part)
{
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size() && value >= -32768 && value <= 32767
        && std::to_string(value) == part;
}

bool IsVersionText(std::string_view text)
{
    for (int part = 0; part < 3; ++part) {
        size_t point = text.find('.');
        if (point == std::string_view::npos || !IsSignedWord(text.substr(0, point)))
            return false;
        text.remove_prefix(point + 1);
    }
    return IsSignedWord(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TempFolder folder;
    std::string version = GetFileVersionText(folder.Write("Grid.ocx", InputText(data, size)));
    Require(version.empty() || IsVersionText(version), "a version is four signed words");
    return 0;
}
