#include "update/ui/KeyPreview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeyCase {
    const char* name;
    std::string typed;
    bool command1Enabled;
    int runsStarted;
    bool debugViewOpened;
    std::string buffer;
    std::string accessWord = DefaultAccessWord;
};

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, TypedOnTheWindow)
{
    const KeyCase& c = GetParam();
    KeyPreview preview(c.accessWord);
    int runs = 0;
    bool opened = false;
    for (char character : c.typed) {
        KeyPreview::Outcome outcome = preview.Typed(character, c.command1Enabled);
        runs += outcome.startRun;
        opened = opened || outcome.openDebugView;
    }
    EXPECT_EQ(runs, c.runsStarted);
    EXPECT_EQ(opened, c.debugViewOpened);
    EXPECT_EQ(preview.TypedBuffer(), c.buffer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Keys,
    testing::Values(KeyCase {"EnterFirstStartsTheRun", "\r", true, 1, false, "\r"},
                    KeyCase {"EnterFirstWithUpdateDisabledStartsNothing", "\r", false, 0, false, "\r"},
                    KeyCase {"EnterAfterAnotherKeyStartsNothing", "a\r", true, 0, false, "a\r"},
                    KeyCase {"SecondEnterStartsNothing", "\r\r", true, 1, false, "\r\r"},
                    KeyCase {"EnterOnceBackspaceEmptiedTheBufferStarts", "a\b\r", true, 1, false, "\r"},
                    KeyCase {"AccessWordOpensTheDebugView", "pivolank", true, 0, true, "pivolank"},
                    KeyCase {"WrongLetterBackspaceRightLetterOpens", "pivolanx\bk", true, 0, true, "pivolank"},
                    KeyCase {"BackspaceLeavingTheWordOpens", "pivolankq\b", true, 0, true, "pivolank"},
                    KeyCase {"CapitalsDoNotOpen", "PIVOLANK", true, 0, false, "PIVOLANK"},
                    KeyCase {"CharactersBeforeTheWordDoNotOpen", "xpivolank", true, 0, false, "xpivolank"},
                    KeyCase {"EnterBeforeTheWordStaysInTheBuffer", "\rpivolank", true, 1, false, "\rpivolank"},
                    KeyCase {"BackspaceOnAnEmptyBufferChangesNothing", "\b\b", true, 0, false, ""},
                    KeyCase {"OtherControlCharactersAreNotTyped", "\t\x1b\x7f\x01", true, 0, false, ""},
                    KeyCase {"BytesOfTheCodePageAreTyped", "\xe2\xba", true, 0, false, "\xe2\xba"},
                    KeyCase {"AnotherAccessWord", "secret", true, 0, true, "secret", "secret"},
                    KeyCase {"TheDefaultWordOnlyWhenNoOtherIsSet", "pivolank", true, 0, false, "pivolank", "secret"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

} // namespace
