#include "platform/PathText.h"

std::filesystem::path PathOfText(std::string_view text)
{
    return std::filesystem::path(text);
}

std::string TextOfPath(const std::filesystem::path& path)
{
    return path.native();
}

bool SameFileName(std::string_view one, std::string_view other)
{
    return one == other;
}
