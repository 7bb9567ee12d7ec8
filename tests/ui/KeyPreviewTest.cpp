#include "update/ui/KeyPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = KeyStroke::Kind;
using Strokes = std::vector<KeyStroke>;

const KeyStroke Enter {.kind = Kind::Enter, .text = "\r"};
const KeyStroke Backspace {.kind = Kind::Backspace, .text = "\b"};
const KeyStroke Escape {.kind = Kind::Escape, .text = "\x1b"};
const KeyStroke ControlC {.kind = Kind::Other, .text = "\x03", .asciiKey = 'C', .control = true};
const KeyStroke F5 {.kind = Kind::Other};
const KeyStroke Shift {.kind = Kind::Modifier};
const KeyStroke ControlAlone {.kind = Kind::Modifier, .control = true};
const KeyStroke Tab {.kind = Kind::Tab, .text = "\t"};
const KeyStroke Down {.kind = Kind::Arrow};
const KeyStroke AltU {.kind = Kind::Other, .text = "u", .asciiKey = 'U', .alt = true};

// The keys that type the text, one character each.
Strokes Typing(const std::string& text)
{
    Strokes strokes;
    for (char character : text)
        strokes.push_back(character == '\r'   ? Enter
                          : character == '\b' ? Backspace
                                              : KeyStroke {.kind = Kind::Other, .text = std::string(1, character)});
    return strokes;
}

Strokes operator+(Strokes first, const Strokes& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

struct KeyCase {
    const char* name;
    Strokes keys;
    bool command1Enabled;
    int runsStarted;
    bool debugViewOpened;
    std::string buffer;
    std::string accessWord = DefaultAccessWord;
};

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, PressedOnTheWindow)
{
    const KeyCase& c = GetParam();
    KeyPreview preview(c.accessWord);
    int runs = 0;
    bool opened = false;
    for (const KeyStroke& key : c.keys) {
        KeyPreview::Outcome outcome = preview.Pressed(key, c.command1Enabled);
        runs += outcome.startRun;
        opened = opened || outcome.openDebugView;
    }
    EXPECT_EQ(runs, c.runsStarted);
    EXPECT_EQ(opened, c.debugViewOpened);
    EXPECT_EQ(preview.TypedBuffer(), c.buffer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Keys,
    testing::Values(
        KeyCase {"EnterFirstStartsTheRun", {Enter}, true, 1, false, "\r"},
        KeyCase {"EnterFirstWithUpdateDisabledStartsNothing", {Enter}, false, 0, false, "\r"},
        KeyCase {"EnterAfterAnotherKeyStartsNothing", Typing("a\r"), true, 0, false, "a\r"},
        KeyCase {"SecondEnterStartsNothing", {Enter, Enter}, true, 1, false, "\r\r"},
        KeyCase {"EnterOnceBackspaceEmptiedTheBufferStarts", Typing("a\b\r"), true, 1, false, "\r"},
        KeyCase {"EnterAfterEscStartsNothing", {Escape, Enter}, true, 0, false, "\x1b\r"},
        KeyCase {"EnterAfterControlCStartsNothing", {ControlC, Enter}, true, 0, false, "\x03\r"},
        KeyCase {"EnterAfterAKeyTypingNothingStartsNothing", {F5, Enter}, true, 0, false, "\r"},
        KeyCase {"AKeyTypingNothingStaysPressedAfterBackspace", {F5, Backspace, Enter}, true, 0, false, "\r"},
        KeyCase {"EnterAfterTabArrowsAltAndModifiersStarts", {Tab, Down, AltU, Shift, ControlAlone, Enter}, true, 1,
                 false, "\r"},
        KeyCase {"ControlMIsNoEnter",
                 {KeyStroke {.kind = Kind::Other, .asciiKey = 'M', .control = true}},
                 true, 0, false, "\r"},
        KeyCase {"AccessWordOpensTheDebugView", Typing("pivolank"), true, 0, true, "pivolank"},
        KeyCase {"WrongLetterBackspaceRightLetterOpens", Typing("pivolanx\bk"), true, 0, true, "pivolank"},
        KeyCase {"BackspaceLeavingTheWordOpens", Typing("pivolankq\b"), true, 0, true, "pivolank"},
        KeyCase {"CapitalsDoNotOpen", Typing("PIVOLANK"), true, 0, false, "PIVOLANK"},
        KeyCase {"CharactersBeforeTheWordDoNotOpen", Typing("xpivolank"), true, 0, false, "xpivolank"},
        KeyCase {"EscBeforeTheWordDoesNotOpen", Strokes {Escape} + Typing("pivolank"), true, 0, false, "\x1bpivolank"},
        KeyCase {"EnterBeforeTheWordStaysInTheBuffer", Typing("\rpivolank"), true, 1, false, "\rpivolank"},
        KeyCase {"BackspaceOnAnEmptyBufferChangesNothing", Typing("\b\b"), true, 0, false, ""},
        KeyCase {"BytesOfTheCodePageAreTyped", Typing("\xe2\xba"), true, 0, false, "\xe2\xba"},
        KeyCase {"AnotherAccessWord", Typing("secret"), true, 0, true, "secret", "secret"},
        KeyCase {"TheDefaultWordOnlyWhenNoOtherIsSet", Typing("pivolank"), true, 0, false, "pivolank", "secret"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct TypedCase {
    const char* name;
    KeyStroke key;
    std::string typed;
};

class Typed : public testing::TestWithParam<TypedCase> {};

TEST_P(Typed, AsTheKeyboardTypesIt)
{
    EXPECT_EQ(CharactersTyped(GetParam().key), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Typed,
    testing::Values(TypedCase {"Letter", {.kind = Kind::Other, .text = "a", .asciiKey = 'A'}, "a"},
                    TypedCase {"Enter", Enter, "\r"},
                    TypedCase {"ShiftEnter", {.kind = Kind::Enter, .text = "\r"}, "\r"},
                    TypedCase {"Backspace", Backspace, "\b"},
                    TypedCase {"Esc", Escape, "\x1b"},
                    TypedCase {"EscWithoutText", {.kind = Kind::Escape}, "\x1b"},
                    TypedCase {"DeleteAsItsText", {.kind = Kind::Other, .text = "\x7f"}, "\x7f"},
                    TypedCase {"ControlLetter", ControlC, "\x03"},
                    TypedCase {"ControlLetterWhoseTextIsTheLetter",
                               {.kind = Kind::Other, .text = "c", .asciiKey = 'C', .control = true}, "\x03"},
                    TypedCase {"ControlBracket", {.kind = Kind::Other, .asciiKey = '[', .control = true}, "\x1b"},
                    TypedCase {"ControlDigit", {.kind = Kind::Other, .text = "1", .asciiKey = '1', .control = true}, "1"},
                    TypedCase {"ControlEnter", {.kind = Kind::Enter, .text = "\r", .control = true}, "\n"},
                    TypedCase {"ControlBackspace", {.kind = Kind::Backspace, .control = true}, "\x7f"},
                    TypedCase {"ControlKeyWithoutCharacter", {.kind = Kind::Other, .control = true}, ""},
                    TypedCase {"ControlAlone", ControlAlone, ""},
                    TypedCase {"Tab", Tab, ""},
                    TypedCase {"ControlTab", {.kind = Kind::Tab, .text = "\t", .control = true}, ""},
                    TypedCase {"Arrow", Down, ""},
                    TypedCase {"AltLetter", AltU, ""},
                    TypedCase {"AltEnter", {.kind = Kind::Enter, .text = "\r", .alt = true}, ""},
                    TypedCase {"MetaLetter", {.kind = Kind::Other, .text = "x", .asciiKey = 'X', .meta = true}, ""},
                    TypedCase {"FunctionKey", F5, ""},
                    TypedCase {"ShiftAlone", Shift, ""}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST(IsEnter, EnterAloneOrWithShiftOnly)
{
    EXPECT_TRUE(IsEnter(Enter));
    EXPECT_FALSE(IsEnter({.kind = Kind::Enter, .text = "\r", .control = true}));
    EXPECT_FALSE(IsEnter({.kind = Kind::Enter, .text = "\r", .alt = true}));
    EXPECT_FALSE(IsEnter({.kind = Kind::Other, .asciiKey = 'M', .control = true}));
}

} // namespace
