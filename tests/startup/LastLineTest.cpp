#include "update/startup/LastLine.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* before;
    int lines;
    const char* after;
};

class LastLineCases : public testing::TestWithParam<Case> {};

TEST_P(LastLineCases, CountsAndRemoves)
{
    TempFolder folder;
    auto file = folder.Write("localupdate.dat", GetParam().before);
    EXPECT_EQ(CountLines(file), GetParam().lines);
    ASSERT_TRUE(RemoveLastLine(file));
    EXPECT_EQ(folder.Read("localupdate.dat"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastLineCases,
    testing::Values(Case {"OneLine", "0|0|0|0|0|0\r\n", 1, ""},
                    Case {"ThreeLines", "1|a\r\n2|b\r\n3|c\r\n", 3, "1|a\r\n2|b\r\n"},
                    Case {"LastLineUnended", "1|a\r\n2|b", 2, "1|a\r\n"},
                    Case {"LfLineEnds", "1|a\n2|b\n3|c\n", 3, "1|a\r\n2|b\r\n"},
                    Case {"BlankLastLine", "1|a\r\n\r\n", 2, "1|a\r\n"},
                    Case {"CrLineEnds", "1|a\r2|b\r3|c\r", 3, "1|a\r\n2|b\r\n"},
                    Case {"MixedLineEnds", "1|a\r\n2|b\n3|c\r4|d", 4, "1|a\r\n2|b\r\n3|c\r\n"},
                    Case {"Empty", "", 0, ""}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(LastLine, MissingFileIsLeftAlone)
{
    TempFolder folder;
    EXPECT_EQ(CountLines(folder / "missing"), 0);
    EXPECT_TRUE(RemoveLastLine(folder / "missing"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

} // namespace
