#include "platform/win32/CommandLine.h"

#include "platform/Process.h"
#include "platform/win32/WideText.h"
#include "support/TempFolder.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

namespace {

using Wide = std::vector<std::wstring>;

struct Quoting {
    const char* name;
    Wide arguments;
    std::wstring line;
};

class CommandLineTest : public testing::TestWithParam<Quoting> {};

// What the system's own reading of a command line gives.
Wide ReadBack(const std::wstring& line)
{
    int count = 0;
    wchar_t** read = CommandLineToArgvW(line.c_str(), &count);
    Wide arguments(read, read + count);
    LocalFree(read);
    return arguments;
}

TEST_P(CommandLineTest, QuotesSoThatTheProgramReadsBackItsArguments)
{
    std::optional<std::wstring> line = CommandLineOf(GetParam().arguments);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, GetParam().line);
    EXPECT_EQ(ReadBack(*line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLineTest,
    testing::Values(Quoting{"ProgramAlone", {L"C:\\a b\\p.exe"}, L"\"C:\\a b\\p.exe\""},
                    Quoting{"PlainWordsAsTheyAre", {L"p", L"/s", L"a\\b"}, L"\"p\" /s a\\b"},
                    Quoting{"EmptyArgument", {L"p", L"", L"x"}, L"\"p\" \"\" x"},
                    Quoting{"BlanksAndTabs", {L"p", L"a b", L"c\td"}, L"\"p\" \"a b\" \"c\td\""},
                    Quoting{"Quote", {L"p", L"say \"hi\""}, L"\"p\" \"say \\\"hi\\\"\""},
                    Quoting{"BackslashesBeforeAQuote", {L"p", L"a\\\\\"b"}, L"\"p\" \"a\\\\\\\\\\\"b\""},
                    Quoting{"BackslashesAtTheEndOfAQuotedArgument", {L"p", L"C:\\my dir\\"},
                            L"\"p\" \"C:\\my dir\\\\\""},
                    Quoting{"BackslashesInsideStayAlone", {L"p", L"a\\\\b c"}, L"\"p\" \"a\\\\b c\""},
                    Quoting{"LineBreak", {L"p", L"a\nb"}, L"\"p\" \"a\nb\""},
                    Quoting{"ProgramPathEndingInABackslash", {L"C:\\dir\\", L"x"}, L"\"C:\\dir\\\" x"}),
    [](const testing::TestParamInfo<Quoting>& info) { return info.param.name; });

TEST(CommandLineOfTest, AProgramNameWithAQuoteOrNoneIsRefused)
{
    EXPECT_FALSE(CommandLineOf({L"a\"b.exe", L"x"}));
    EXPECT_FALSE(CommandLineOf({}));
}

TEST(CommandLineOfTest, AProgramGetsExactlyItsArguments)
{
    TempFolder folder;
    const std::filesystem::path written = folder / "arguments";
    // A text outside ASCII goes through as the same bytes of the ANSI code page.
    const std::string cafe = TextOfWide(L"Caf\u00e9");
    const std::vector<std::string> arguments = {"", "a b", "say \"hi\"", "a\\\\\"b", "C:\\my dir\\", "\t", cafe,
                                                "x\\"};
    std::vector<std::string> command = {TEST_PROGRAM, "arguments", written.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ASSERT_TRUE(ShellAndWait(command, WindowStyle::Hidden));
    std::string expected;
    for (const std::string& argument : arguments)
        expected += argument + '\0';
    EXPECT_EQ(folder.Read("arguments"), expected);
}

} // namespace
