#include "update/source/DownloadSettings.h"

#include "support/SystemText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* value; // of both times
    long seconds;      // 0: both keep their defaults
};

class Times : public testing::TestWithParam<Case> {};

TEST_P(Times, OnlyPositiveNumbersCount)
{
    TempFolder folder;
    std::string value = GetParam().value;
    auto ini = folder.Write("App.ini", "[Update]\r\nTimpConectare=" + value + "\r\nTimpAsteptare=" + value + "\r\n");
    DownloadSettings settings = ReadDownloadSettings(ini);
    EXPECT_EQ(settings.connectSeconds, GetParam().seconds ? GetParam().seconds : 30);
    EXPECT_EQ(settings.stallSeconds, GetParam().seconds ? GetParam().seconds : 60);
}

INSTANTIATE_TEST_SUITE_P(Cases, Times,
                         testing::Values(Case {"Number", "15", 15}, Case {"BlanksAround", "  7 ", 7},
                                         Case {"Blank", "", 0}, Case {"OnlyBlanks", "   ", 0},
                                         Case {"Zero", "0", 0}, Case {"Negative", "-5", 0},
                                         Case {"Words", "abc", 0}, Case {"NumberThenWords", "12x", 0},
                                         Case {"Fraction", "2.5", 0},
                                         Case {"TooLarge", "99999999999999999999999", 0}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(DownloadSettings, MissingFileGivesDefaults)
{
    TempFolder folder;
    DownloadSettings settings = ReadDownloadSettings(folder / "App.ini");
    EXPECT_EQ(settings.certificateFile, "");
    EXPECT_EQ(settings.connectSeconds, 30);
    EXPECT_EQ(settings.stallSeconds, 60);
}

TEST(DownloadSettings, RelativeCertificateFileLiesBesideTheSettings)
{
    TempFolder folder;
    auto ini = folder.Write("App.ini", "[update]\r\ncertificatca=magazin.pem\r\n");
    EXPECT_EQ(ReadDownloadSettings(ini).certificateFile, TextOf(folder / "magazin.pem"));
    // An absolute path of the system, wherever the settings lie.
    const std::string elsewhere = TextOf(folder / "elsewhere/ca.pem");
    folder.Write("App.ini", "[Update]\r\nCertificatCA=" + elsewhere + "\r\n");
    EXPECT_EQ(ReadDownloadSettings(ini).certificateFile, elsewhere);
}

} // namespace
