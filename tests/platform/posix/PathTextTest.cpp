#include "platform/PathText.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(PathTextOnPosix, EveryByteButTheSeparatorIsPartOfAName)
{
    std::string name;
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '/')
            name += static_cast<char>(byte);
    EXPECT_EQ(PathOfText(name).native(), name);
    EXPECT_EQ(TextOfPath(PathOfText(name)), name);
    EXPECT_EQ(PathOfText("Sub\\File.txt").filename(), "Sub\\File.txt");
    EXPECT_EQ(TextPathSeparator, '/');
}

TEST(PathTextOnPosix, NamesDifferingInCaseAreDifferentFiles)
{
    EXPECT_FALSE(SameFileName("Ventaro.exe", "ventaro.EXE"));
    EXPECT_FALSE(SameFileName("\xC8", "\xE8"));
}

} // namespace
