#include "platform/PathText.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <climits>

std::filesystem::path PathOfText(std::string_view text)
{
    return std::filesystem::path(WideOfText(text));
}

std::string TextOfPath(const std::filesystem::path& path)
{
    return TextOfWide(path.native());
}

bool SameFileName(std::string_view one, std::string_view other)
{
    const std::wstring first = WideOfText(one), second = WideOfText(other);
    if (first.size() > INT_MAX || second.size() > INT_MAX)
        return false;
    return CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                                static_cast<int>(second.size()), TRUE)
        == CSTR_EQUAL;
}
