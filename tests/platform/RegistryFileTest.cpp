#include "platform/RegistryFile.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view Key = "HKEY_LOCAL_MACHINE\\Software\\Test";

std::string Nul(std::string_view text)
{
    return std::string(text) + '\0';
}

TEST(RegistryFileTest, ReadsEveryFormOfValue)
{
    RegistryFile file = RegistryFile::Parse("REGEDIT4\r\n\r\n"
                                            "[HKEY_LOCAL_MACHINE\\Software\\Test]\r\n"
                                            "@=\"default\"\r\n"
                                            "\"Text\"=\"say \\\"hi\\\" in C:\\\\Ventaro\"\r\n"
                                            "\"Start\"=dword:0000002a\r\n"
                                            "\"Bytes\"=hex:01,ab,\\\r\n"
                                            "  ff\r\n"
                                            "\"Multi\"=hex(7):61,00,62,00,00\r\n"
                                            "\"Odd\"=hex(2a):\r\n");
    EXPECT_EQ(file.Value(Key, ""), (RegistryValue{RegSz, Nul("default")}));
    EXPECT_EQ(file.Value(Key, "Text"), (RegistryValue{RegSz, Nul("say \"hi\" in C:\\Ventaro")}));
    EXPECT_EQ(file.Value(Key, "START"), (RegistryValue{RegDword, std::string("\x2a\0\0\0", 4)}));
    EXPECT_EQ(file.Value(Key, "Bytes"), (RegistryValue{RegBinary, "\x01\xab\xff"}));
    EXPECT_EQ(file.Value(Key, "Multi"), (RegistryValue{RegMultiSz, std::string("a\0b\0\0", 5)}));
    EXPECT_EQ(file.Value(Key, "Odd"), (RegistryValue{0x2a, ""}));
    EXPECT_EQ(file.ValueNames("hkey_local_machine\\SOFTWARE\\test\\"),
              (std::vector<std::string>{"", "Text", "Start", "Bytes", "Multi", "Odd"}));
}

TEST(RegistryFileTest, KeysAreFoundWithTheirParentsWithoutRegardToCase)
{
    RegistryFile file = RegistryFile::Parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Test\\Deeper]\n");
    EXPECT_TRUE(file.HasKey("hkey_local_machine\\software\\test\\deeper"));
    EXPECT_TRUE(file.HasKey("HKEY_LOCAL_MACHINE\\Software\\Test"));
    EXPECT_TRUE(file.HasKey("HKEY_LOCAL_MACHINE"));
    EXPECT_FALSE(file.HasKey("HKEY_LOCAL_MACHINE\\Software\\Tes"));
    EXPECT_FALSE(file.HasKey("HKEY_LOCAL_MACHINE\\Software\\Test\\Deeper\\More"));
}

TEST(RegistryFileTest, WhatCannotBeReadIsKeptAsItWas)
{
    const std::string junk = "REGEDIT4\n"
                             "garbage before any key\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Test]\n"
                             "; a comment\n"
                             "\"Broken\"=dword:xyz\n"
                             "\"Unclosed\"=\"no end\n"
                             "\"Kept\"=\"yes\"\n"
                             "\x01\xfe\xff junk bytes\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Torn\n"
                             "\"AfterTornHeader\"=\"x\"\n"
                             "[-HKEY_LOCAL_MACHINE\\Software\\Gone]\n"
                             "\"InDeletedKey\"=\"x\"\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Cut]\n"
                             "\"Truncated\"=hex:01,02,\\\n";
    RegistryFile file = RegistryFile::Parse(junk);
    EXPECT_EQ(file.Text(), junk);
    EXPECT_FALSE(file.Value(Key, "Broken"));
    EXPECT_FALSE(file.Value(Key, "Unclosed"));
    EXPECT_FALSE(file.Value(Key, "AfterTornHeader"));
    EXPECT_FALSE(file.Value("HKEY_LOCAL_MACHINE\\Software\\Cut", "Truncated"));
    EXPECT_FALSE(file.HasKey("HKEY_LOCAL_MACHINE\\Software\\Gone"));
    EXPECT_EQ(file.Value(Key, "Kept"), (RegistryValue{RegSz, Nul("yes")}));

    file.SetValue(Key, "Added", {RegSz, Nul("new")});
    file.SetValue("HKEY_LOCAL_MACHINE\\Software\\Cut", "Other", {RegSz, Nul("v")});
    RegistryFile again = RegistryFile::Parse(file.Text());
    EXPECT_EQ(again.Value(Key, "Added"), (RegistryValue{RegSz, Nul("new")}));
    EXPECT_EQ(again.Value("HKEY_LOCAL_MACHINE\\Software\\Cut", "Other"), (RegistryValue{RegSz, Nul("v")}));
    for (std::string_view line : {"garbage before any key\n", "\"Broken\"=dword:xyz\n", "\"Unclosed\"=\"no end\n",
                                  "\x01\xfe\xff junk bytes\n", "\"Truncated\"=hex:01,02,\\\n"})
        EXPECT_NE(file.Text().find(line), std::string::npos) << line;
}

TEST(RegistryFileTest, ArbitraryBytesAreReadWithoutACrash)
{
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>((i * 7919 + i / 13) % 256);
    bytes += "\n[\n]\n[]\n\"\n\"=\n@\n=hex(:\nhex(ffffffffff):00\n\\";
    RegistryFile file = RegistryFile::Parse(bytes);
    EXPECT_EQ(file.Text(), bytes);
    EXPECT_FALSE(file.HasKey("HKEY_LOCAL_MACHINE\\Software"));
}

// Values written and read back through the file's text, in every form the writer uses.
struct RoundTrip {
    const char* what;
    std::string name;
    RegistryValue value;
};

class RegistryRoundTripTest : public testing::TestWithParam<RoundTrip> {};

TEST_P(RegistryRoundTripTest, SurvivesWritingAndReading)
{
    RegistryFile file = RegistryFile::Fresh("HKEY_LOCAL_MACHINE");
    file.SetValue(Key, "Before", {RegSz, Nul("b")});
    file.SetValue(Key, GetParam().name, GetParam().value);
    file.SetValue(Key, "After", {RegSz, Nul("a")});
    RegistryFile again = RegistryFile::Parse(file.Text());
    EXPECT_EQ(again.Value(Key, GetParam().name), GetParam().value) << file.Text();
    EXPECT_EQ(again.ValueNames(Key), (std::vector<std::string>{"Before", GetParam().name, "After"}));
}

INSTANTIATE_TEST_SUITE_P(
    Values, RegistryRoundTripTest,
    testing::Values(RoundTrip{"text", "RunOnce1", {RegSz, Nul("RegSvr32.exe /s \"/usr/lib/a b.dll\"")}},
                    RoundTrip{"NameWithQuotesAndLineBreaks", "a \"quoted\"\nname\r\\", {RegSz, Nul("x")}},
                    RoundTrip{"TextWithALineBreak", "Lines", {RegSz, Nul("one\r\ntwo")}},
                    RoundTrip{"TextWithoutItsNul", "Bare", {RegSz, "bare"}},
                    RoundTrip{"EmptyText", "Empty", {RegSz, ""}},
                    RoundTrip{"DefaultValue", "", {RegSz, Nul("d")}},
                    RoundTrip{"Dword", "Start", {RegDword, std::string("\x04\0\0\0", 4)}},
                    RoundTrip{"ShortDword", "Short", {RegDword, "\x04"}},
                    RoundTrip{"Binary", "Bin", {RegBinary, std::string("\0\xff", 2)}},
                    RoundTrip{"MultiStringWithEmptyTexts", "PendingFileRenameOperations",
                              {RegMultiSz, std::string("/a\0\0/b\0/a\0\0", 10)}},
                    RoundTrip{"UnknownType", "Strange", {0xdeadbeef, "zz"}}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return info.param.what; });

TEST(RegistryFileTest, SettingReplacesInPlaceAndDeletingRemovesEveryCopy)
{
    RegistryFile file = RegistryFile::Parse("REGEDIT4\r\n\r\n"
                                            "[HKEY_LOCAL_MACHINE\\Software\\Test]\r\n"
                                            "\"A\"=\"1\"\r\n"
                                            "\"B\"=\"2\"\r\n"
                                            "\"a\"=\"3\"\r\n"
                                            "\r\n"
                                            "[HKEY_LOCAL_MACHINE\\Software\\Next]\r\n");
    file.SetValue(Key, "a", {RegSz, Nul("changed")});
    EXPECT_EQ(file.Text(), "REGEDIT4\r\n\r\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Test]\r\n"
                           "\"a\"=\"changed\"\r\n"
                           "\"B\"=\"2\"\r\n"
                           "\"a\"=\"3\"\r\n"
                           "\r\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Next]\r\n");
    file.SetValue(Key, "C", {RegDword, std::string("\x01\0\0\0", 4)});
    EXPECT_NE(file.Text().find("\"a\"=\"3\"\r\n\"C\"=dword:00000001\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Next]"),
              std::string::npos);
    EXPECT_TRUE(file.DeleteValue(Key, "A"));
    EXPECT_FALSE(file.Value(Key, "a"));
    EXPECT_FALSE(file.DeleteValue(Key, "A"));
}

TEST(RegistryFileTest, AValueAddedAfterALastLineWithoutLineEndStartsALineOfItsOwn)
{
    for (std::string text : {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Test]",
                             "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Test]\n\"A\"=\"1\""}) {
        RegistryFile file = RegistryFile::Parse(text);
        file.SetValue(Key, "B", {RegSz, Nul("2")});
        file.SetValue("HKEY_LOCAL_MACHINE\\Software\\Other", "C", {RegSz, Nul("3")});
        RegistryFile again = RegistryFile::Parse(file.Text());
        EXPECT_EQ(again.Value(Key, "B"), (RegistryValue{RegSz, Nul("2")})) << file.Text();
        EXPECT_EQ(again.Value("HKEY_LOCAL_MACHINE\\Software\\Other", "C"), (RegistryValue{RegSz, Nul("3")}));
        EXPECT_TRUE(file.Text().starts_with(text));
    }
}

TEST(RegistryFileTest, AValueAddedAfterAContinuationThatABlankLineEndedComesRightAfterIt)
{
    // The blank line is the cut value's continuation already: no second one is needed.
    const std::string text = "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\Test]\r\n\"Cut\"=hex:01,\\\r\n\r\n";
    RegistryFile file = RegistryFile::Parse(text);
    file.SetValue(Key, "B", {RegSz, Nul("2")});
    EXPECT_EQ(file.Text(), text + "\"B\"=\"2\"\r\n");
}

TEST(RegistryFileTest, AFreshMachineStoreHoldsTheKeysTheUpdaterOpens)
{
    RegistryFile file = RegistryFile::Fresh("HKEY_LOCAL_MACHINE");
    EXPECT_TRUE(file.HasKey("HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\runonce"));
    EXPECT_TRUE(file.HasKey("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager"));
    EXPECT_TRUE(file.ValueNames("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager").empty());
    EXPECT_FALSE(RegistryFile::Fresh("HKEY_CURRENT_USER").HasKey("HKEY_CURRENT_USER\\Software"));
}

} // namespace
