#include "update/startup/PrettyPath.h"

#include "platform/TextLines.h"

#include <filesystem>

namespace {

bool StartsWord(char c)
{
    return c == static_cast<char>(std::filesystem::path::preferred_separator) || c == ' ';
}

} // namespace

std::string PrettyPath(std::string_view text)
{
    if (text.empty() || StartsWord(text.back()))
        return std::string(text);
    std::string shaped = ToLowerAscii(text);
    for (size_t i = 0; i < shaped.size(); ++i)
        if (i == 0 || StartsWord(shaped[i - 1]))
            shaped[i] = ToUpperAscii(shaped.substr(i, 1))[0];
    return shaped;
}
