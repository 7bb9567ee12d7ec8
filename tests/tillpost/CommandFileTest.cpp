#include "tillpost/CommandFile.h"
#include "tillpost/ErrorCodes.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

namespace {

const std::string Star = "*" + std::string("ITEM NAME               ") + "00001000" + "0" + "000000100" + "x" + "01";

struct Reported {
    int code = 0;
    unsigned line = 0;
    int calls = 0;
};

struct Validation {
    unsigned count;
    Reported reported;
};

Validation Validate(const std::string& content)
{
    TempFolder folder;
    Validation result{};
    result.count = ValidateCommandFile(folder.Write("receipt.txt", content), [&](int code, unsigned line) {
        result.reported = {code, line, result.reported.calls + 1};
    });
    return result;
}

struct ValidationCase {
    const char* name;
    std::string content;
    int code;          // 0: valid
    unsigned expected; // the count when valid, else the reported line
};

class CommandFileValidation : public testing::TestWithParam<ValidationCase> {};

TEST_P(CommandFileValidation, ReportsTheCodeAndLine)
{
    const ValidationCase& test = GetParam();
    Validation result = Validate(test.content);
    if (test.code == 0) {
        EXPECT_EQ(result.count, test.expected);
        EXPECT_EQ(result.reported.calls, 0);
    } else {
        EXPECT_EQ(result.count, 0u);
        EXPECT_EQ(result.reported.calls, 1);
        EXPECT_EQ(result.reported.code, test.code);
        EXPECT_EQ(result.reported.line, test.expected);
    }
}

const std::string Total = "T0000010000 TOTAL\n";

INSTANTIATE_TEST_SUITE_P(
    Files, CommandFileValidation,
    testing::Values(
        ValidationCase{"TestReceipt", "BELUN\r\nPSOME TEXT HERE\r\nT0000010000 TOTAL\r\nEND BELUN\r\n", 0, 4},
        ValidationCase{"TovaWithBelunEnd", "TOVA\n" + Total + "END BELUN and more\n", 0, 3},
        ValidationCase{"EveryKind",
                       "BELUN\n" + Star + "\n+000010002y\n-000010002y\nOx000001000\nS000010000x99\n"
                       "Pabc\npabc\nRxyz\nR\nrabc\n;comment\n" + Total + "END TOVA\n",
                       0, 14},
        ValidationCase{"BlankLinesNotCounted", "BELUN\n\n\nP1\n\n" + Total + "END BELUN\n", 0, 4},
        ValidationCase{"BlankBeforeEndLine", "BELUN\n\n\nP1\n\n" + Total + "\nEND BELUN\n", 31, 0},
        ValidationCase{"EmptyFile", "", 31, 0},
        ValidationCase{"LowerCaseKeyword", "belun\n" + Total + "END BELUN\n", 31, 0},
        ValidationCase{"KeywordWithBlank", "BELUN \n" + Total + "END BELUN\n", 31, 0},
        ValidationCase{"NoTotalLine", "BELUN\nP1\nP2\n", 31, 0},
        ValidationCase{"BodyAfterTotal", "BELUN\n" + Total + "P1\nEND BELUN\n", 31, 0},
        ValidationCase{"NothingAfterTotal", "BELUN\n" + Total, 31, 0},
        ValidationCase{"StarTooShort", "BELUN\n" + Star.substr(0, 45) + "\n" + Total + "END BELUN\n", 32, 2},
        ValidationCase{"StarTooLong", "BELUN\n" + Star + "9\n" + Total + "END BELUN\n", 32, 2},
        ValidationCase{"StarLetterInPrice",
                       "BELUN\nP1\n" + Star.substr(0, 30) + "A" + Star.substr(31) + "\n" + Total + "END BELUN\n",
                       32, 3},
        ValidationCase{"StarBadTaxFlag", "BELUN\n" + Star.substr(0, 33) + "1" + Star.substr(34) + "\n" + Total + "END BELUN\n",
                       32, 2},
        ValidationCase{"BlankLineBeforeThirdBodyLine", "BELUN\nP1\nP2\n\nX bad\n" + Total + "END BELUN\n", 32, 4},
        ValidationCase{"CommentCounts", "BELUN\n;note\n+0000100x2\n" + Total + "END BELUN\n", 32, 3},
        ValidationCase{"UnknownKind", "BELUN\nQ\n" + Total + "END BELUN\n", 32, 2},
        ValidationCase{"TotalWithControlByte", "BELUN\nT0000010000 TOT\x01L\nEND BELUN\n", 32, 2},
        ValidationCase{"SubtotalBadFlag", "BELUN\nS000010001x99\n" + Total + "END BELUN\n", 32, 2},
        ValidationCase{"NulInTotal", std::string("BELUN\nT0000010000 TOT\0L\nEND BELUN\n", 34), 32, 2},
        ValidationCase{"NoLineEnds", "BELUN", 31, 0},
        ValidationCase{"OnlyLineEnds", std::string(5000, '\n'), 31, 0}),
    [](const testing::TestParamInfo<ValidationCase>& info) { return info.param.name; });

TEST(CommandFileValidation, MissingFileIsError30)
{
    TempFolder folder;
    Reported reported;
    EXPECT_EQ(ValidateCommandFile(folder / "none.txt", [&](int code, unsigned line) { reported = {code, line, 1}; }), 0u);
    EXPECT_EQ(reported.code, FileNotFound);
}

TEST(CommandFileValidation, JunkEndsWithAFormatOrLineError)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string junk(4096, '\0');
        for (char& byte : junk)
            byte = static_cast<char>(random());
        for (std::string content : {junk, "BELUN\n" + junk}) {
            Validation result = Validate(content);
            EXPECT_EQ(result.count, 0u);
            EXPECT_TRUE(result.reported.code == InvalidFileFormat || result.reported.code == ErrorOnLine);
        }
    }
}

TEST(CommandFileLines, SplitsLongLinesAsALineBufferDoes)
{
    // 298 characters and the line end fill the buffer exactly; one more is split off.
    std::string fits = "P" + std::string(297, 'a');
    std::string split = "P" + std::string(299, 'b');
    std::istringstream input(fits + "\r\n" + split + "\nc");
    CommandFileLines lines(input);
    EXPECT_EQ(WithoutLastCharacter(*lines.Next()), fits);
    EXPECT_EQ(WithoutLastCharacter(*lines.Next()), split.substr(0, 298));
    EXPECT_EQ(*lines.Next(), "b\n");
    EXPECT_EQ(*lines.Next(), "c");
    EXPECT_FALSE(lines.Next());
}

TEST(CommandFileValidation, AMegabyteLineIsCutIntoCountedLines)
{
    // Each 299-byte piece of "P" text is a "P" line only for the first; the rest start
    // with "x" and break the rules on line 3.
    Validation result = Validate("BELUN\nP" + std::string(1 << 20, 'x') + "\n" + Total + "END BELUN\n");
    EXPECT_EQ(result.reported.code, ErrorOnLine);
    EXPECT_EQ(result.reported.line, 3u);

    Validation comments = Validate("BELUN\n" + std::string(1 << 20, ';') + "\n" + Total + "END BELUN\n");
    EXPECT_EQ(comments.count, 2u + (1u << 20) / 299 + 1 + 1);
}

struct TranslationCase {
    const char* name;
    std::string line;
    std::string payload;
};

class LineTranslation : public testing::TestWithParam<TranslationCase> {};

TEST_P(LineTranslation, GivesThePayload)
{
    std::optional<std::string> payload = TranslateLine(GetParam().line, nullptr);
    ASSERT_TRUE(payload);
    EXPECT_EQ(*payload, GetParam().payload);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LineTranslation,
    testing::Values(TranslationCase{"Item", Star, "p" + Star.substr(1)},
                    TranslationCase{"Plus", "+000010000x", "m+000010000x"},
                    TranslationCase{"Minus", "-000010002y", "m-000010002y"},
                    TranslationCase{"Payment", "Ox000001000", "fx000001000"},
                    TranslationCase{"Subtotal", "S000010000x99", "s000010000x99"},
                    TranslationCase{"Total", "T0000010000 TOTAL", "q0000010000 TOTAL"},
                    TranslationCase{"TextPadded", "PABCDE", "tABCDE" + std::string(17, ' ')},
                    TranslationCase{"TextCut", "P" + std::string(22, 'a') + "bcd", "t" + std::string(22, 'a')},
                    TranslationCase{"WideTextPadded", "pAB", "TAB" + std::string(37, ' ')},
                    TranslationCase{"WideTextCut", "p" + std::string(39, 'w') + "zz", "T" + std::string(39, 'w')},
                    TranslationCase{"Raw", "Rk12", "k12"},
                    TranslationCase{"RawEmpty", "R", ""},
                    TranslationCase{"RawText", "rxabc", "xabc"}),
    [](const testing::TestParamInfo<TranslationCase>& info) { return info.param.name; });

TEST(LineTranslation, CommentSendsNothing)
{
    EXPECT_FALSE(TranslateLine(";anything", nullptr));
}

TEST(LineTranslation, ConvertsOnlyTheTextFields)
{
    ConversionTable type0 = BuildConversionTable(0);
    std::string item = "*" + std::string("abc\xE0\xA8{") + std::string(18, ' ') + "00001000" + "0" + "000000100" + "x" + "01";
    EXPECT_EQ(*TranslateLine(item, &type0), "pABC\x80  " + std::string(18, ' ') + "000010000000000100x01");
    EXPECT_EQ(*TranslateLine("T0000010000 total", &type0), "q0000010000 TOTAL");
    EXPECT_EQ(*TranslateLine("Rx\xE0x", &type0), "x\xE0x");
    EXPECT_EQ(*TranslateLine("rx\xE0x", &type0), "X\x80X");
    EXPECT_EQ(*TranslateLine("+00001000xa", &type0), "m+00001000xa");
}

struct ConversionCase {
    uint8_t input;
    uint8_t type0;
    uint8_t type1;
};

class Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, MapsBothTypes)
{
    EXPECT_EQ(BuildConversionTable(0)[GetParam().input], GetParam().type0);
    EXPECT_EQ(BuildConversionTable(1)[GetParam().input], GetParam().type1);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Conversion,
                         testing::Values(ConversionCase{0x00, 0x00, 0x00}, ConversionCase{0x01, 0x20, 0x20},
                                         ConversionCase{0x0A, 0x20, 0x20}, ConversionCase{0x20, 0x20, 0x20},
                                         ConversionCase{0x21, 0x21, 0x21}, ConversionCase{0x60, 0x60, 0x60},
                                         ConversionCase{'a', 'A', 'a'}, ConversionCase{'z', 'Z', 'z'},
                                         ConversionCase{0x7B, 0x20, 0x20}, ConversionCase{0x7E, 0x20, 0x20},
                                         ConversionCase{0xA8, 0x20, 0x20}, ConversionCase{0xBF, 0x20, 0x20},
                                         ConversionCase{0xC0, 0x80, 0x80}, ConversionCase{0xDF, 0x9F, 0x9F},
                                         ConversionCase{0xE0, 0x80, 0xA0}, ConversionCase{0xFF, 0x9F, 0xBF}),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Byte%02X", info.param.input);
                             return std::string(name);
                         });

} // namespace
