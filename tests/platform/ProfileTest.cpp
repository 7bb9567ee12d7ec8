#include "platform/Profile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Holds the traps for the read cases: blanks around names and values, a quoted value, and two
// Update sections that differ only in case and both have a Log key.
const char* const Sample = "; settings\r\n"
                           "[Update]\r\n"
                           "AdresaUpdate = http://host/VentaroUpdate \r\n"
                           "Log=1\r\n"
                           "\r\n"
                           "[ main ]\r\n"
                           "type=1\r\n"
                           "quoted=\"  spaced  \"\r\n"
                           "[update]\r\n"
                           "Log=second section\r\n";

struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FollowsTheProfileRules)
{
    TempFolder folder;
    auto file = folder.Write("settings.ini", Sample);
    // The fallback is a text that does not occur in the sample, so a value that was not found
    // cannot pass for one that was.
    EXPECT_EQ(ReadProfileString(file, GetParam().section, GetParam().key, "fallback"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead,
                         testing::Values(ReadCase{"BlanksAroundNameAndValue", "Update", "AdresaUpdate",
                                                  "http://host/VentaroUpdate"},
                                         ReadCase{"NamesInAnyCase", "UPDATE", "adresaupdate", "http://host/VentaroUpdate"},
                                         ReadCase{"FirstSectionWins", "update", "LOG", "1"},
                                         ReadCase{"BlanksInTheBrackets", "main", "type", "1"},
                                         ReadCase{"QuotesRemoved", "main", "quoted", "  spaced  "},
                                         ReadCase{"KeyOfAnotherSection", "main", "Log", "fallback"},
                                         ReadCase{"MissingSection", "Missing", "type", "fallback"},
                                         ReadCase{"CommentsAreNoKeys", "Update", "; settings", "fallback"}),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(Profile, MissingFileGivesTheFallback)
{
    TempFolder folder;
    EXPECT_EQ(ReadProfileString(folder / "none.ini", "a", "b", "x"), "x");
    EXPECT_EQ(ReadProfileInt(folder / "none.ini", "a", "b", 9600), 9600);
}

TEST(Profile, ReadsTheLeadingNumber)
{
    TempFolder folder;
    auto file = folder.Write("t.ini", "[main]\nspeed= 19200 \nbad=abc\nneg=-5x\nempty=\n");
    EXPECT_EQ(ReadProfileInt(file, "main", "speed", 0), 19200);
    // The key exists, so its text counts even without a number and gives 0. The fallback 7 is only
    // for a missing key.
    EXPECT_EQ(ReadProfileInt(file, "main", "bad", 7), 0);
    // Reading stops at the first character that is no digit, so -5x gives -5.
    EXPECT_EQ(ReadProfileInt(file, "main", "neg", 7), -5);
    EXPECT_EQ(ReadProfileInt(file, "main", "empty", 7), 0);
    EXPECT_EQ(ReadProfileInt(file, "main", "missing", 7), 7);
    auto huge = folder.Write("huge.ini", "[main]\nbig=99999999999999999999999\nsmall=-99999999999999999999999\n");
    // Numbers too large for a long are held at its limits instead of wrapping around.
    EXPECT_EQ(ReadProfileInt(huge, "main", "big", 0), std::numeric_limits<long>::max());
    EXPECT_EQ(ReadProfileInt(huge, "main", "small", 0), std::numeric_limits<long>::min());
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust)
{
    TempFolder folder;
    auto file = folder.Write("t.ini", GetParam().before);
    ASSERT_TRUE(WriteProfileString(file, GetParam().section, GetParam().key, GetParam().value));
    // The whole file is compared, so an unintended change to another line or a line end also
    // fails.
    EXPECT_EQ(folder.Read("t.ini"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase {"ReplacesInPlace", "[a]\r\nx = old \r\ny=2\r\n[b]\r\nx=3", "A", "X", "new",
                   "[a]\r\nx =new\r\ny=2\r\n[b]\r\nx=3"},
        WriteCase {"AppendsToTheSection", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "9",
                   "[a]\r\nx=1\r\nz=9\r\n\r\n[b]\r\ny=2\r\n"},
        WriteCase {"AppendsToTheLastSection", "[a]\nx=1", "a", "z", "9", "[a]\nx=1\nz=9\n"},
        WriteCase {"KeepsLfLineEnds", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n[b]\ny=2\n"},
        WriteCase {"NewSectionAfterAnUnendedLine", "[a]\r\nx=1", "b", "y", "2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
        WriteCase {"EmptySection", "[a]\r\n[b]\r\n", "a", "k", "v", "[a]\r\nk=v\r\n[b]\r\n"},
        WriteCase {"EmptyFile", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        WriteCase {"LoneCarriageReturnEndsALine", "x=1\n[Update\r", "Update", "k", "v", "x=1\n[Update\rk=v\r"},
        WriteCase {"BlankLineAfterAFileOfLoneCarriageReturns", "[a]\rx=1\n\n[b]\r", "a", "k", "v",
                   "[a]\rx=1\nk=v\n\n[b]\r"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST(Profile, WriteCreatesTheFileWithCrLf)
{
    TempFolder folder;
    ASSERT_TRUE(WriteProfileString(folder / "new.ini", "error", "show", "1"));
    EXPECT_EQ(folder.Read("new.ini"), "[error]\r\nshow=1\r\n");
}

TEST(Profile, WriteIntoAMissingFolderFails)
{
    TempFolder folder;
    // The missing folder is not created on the way, so the write fails.
    EXPECT_FALSE(WriteProfileString(folder / "no" / "such.ini", "s", "k", "v"));
}

TEST(Profile, BinaryBytesSurviveARewrite)
{
    TempFolder folder;
    // The explicit length keeps the NUL byte in the string; a conversion from the bare literal
    // would stop there.
    std::string before = std::string("[a]\r\nx=1\r\nraw=\xff\x00\xba", 16) + "\r\n";
    auto file = folder.Write("t.ini", before);
    ASSERT_TRUE(WriteProfileString(file, "a", "x", "2"));
    EXPECT_EQ(folder.Read("t.ini"), std::string("[a]\r\nx=2\r\nraw=\xff\x00\xba", 16) + "\r\n");
}

} // namespace

namespace {

struct JunkCase {
    const char* name;
    std::string bytes;
};

class ProfileJunk : public testing::TestWithParam<JunkCase> {};

// Malformed files may read as anything, but reading must come to an end, and a value written into
// them must be found again.
TEST_P(ProfileJunk, IsReadAndWrittenWithoutFault)
{
    TempFolder folder;
    auto file = folder.Write("junk.ini", GetParam().bytes);
    // The results of these two reads are dropped on purpose: the junk defines no right answer.
    ReadProfileString(file, "main", "type", "");
    ReadProfileInt(file, "main", "speed", 0);
    ASSERT_TRUE(WriteProfileString(file, "main", "type", "1"));
    EXPECT_EQ(ReadProfileString(file, "main", "type", ""), "1");
}

std::string BinaryJunk()
{
    std::string bytes;
    // 7919 leaves 239 when divided by 256, an odd number, so each run of 256 steps yields every
    // byte value once. The 4096 bytes hold 16 such runs, with NULs, line ends, brackets and equals
    // signs among them, and are the same each time.
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>((i * 7919) % 256);
    return bytes;
}

// The long line has 10 << 20, that is 10485760, digits, which tries both the line handling and the
// number conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileJunk,
    testing::Values(JunkCase {"BinaryJunk", BinaryJunk()},
                    JunkCase {"NoLineEnds", "[main] type=0 speed=9600"},
                    JunkCase {"TenMegabyteLine", "[main]\r\nspeed=" + std::string(10 << 20, '9') + "\r\n"},
                    JunkCase {"HeaderWithoutBracket", "[main\r\ntype=0\r\n"},
                    JunkCase {"OnlyCarriageReturns", "[main]\rtype=0\r\r"},
                    JunkCase {"EqualsWithoutKey", "[main]\r\n=5\r\n==\r\n[]\r\n"}),
    [](const testing::TestParamInfo<JunkCase>& info) { return info.param.name; });

// Whatever ends the file's last line, the writer puts the value where the reader looks.
TEST(Profile, AValueWrittenIsTheValueRead)
{
    for (const char* ending : {"[Update", "[Update\r", "[Update\n", "[Update\r\n", "[Update]\r", "[Update\r\r",
                               "[Update\rk=old", "[Update]\rk=old\r"}) {
        TempFolder folder;
        auto file = folder.Write("App.ini", std::string("[a]\nx=1\n") + ending);
        ASSERT_TRUE(WriteProfileString(file, "Update", "k", "new"));
        EXPECT_EQ(ReadProfileString(file, "Update", "k", ""), "new") << ending;
    }
}

TEST(Profile, HeaderWithoutBracketNamesTheRestOfTheLine)
{
    TempFolder folder;
    auto file = folder.Write("t.ini", "[main\r\ntype=1\r\n");
    // The section is named main without the carriage return, which belongs to the line end.
    EXPECT_EQ(ReadProfileString(file, "main", "type", ""), "1");
}

} // namespace
