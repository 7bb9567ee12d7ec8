/*
 * Calls the library's DrawEan13 and checks its effects together: the returned 1 or 0, the file
 * left in a temporary folder, the text on stderr and the dialogs recorded by the fake desktop.
 * Most tests go through the fixture's Draw, which keeps the captured stderr in errors, and then
 * Read, which parses the written metafile back into its printed text and bounds. Two parameterised
 * suites separate accepted codes from rejected ones. The remaining tests cover replaced files,
 * repeated and concurrent calls, stored reference pictures, unwritable paths and the exported
 * symbols.
 */
#include "barmark.h"
#include "support/ChildProcess.h"
#include "EmfReading.h"
#include "KnownPictures.h"
#include "support/FakeDesktop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace {

namespace fs = std::filesystem;

// Compared as a whole with what the fake desktop recorded, so a second dialog or a changed option
// fails the test too.
const char* const WarningDialog = "zenity\n--warning\n--modal\n--no-markup\n--title=Barmark\n--text=Invalid code format.\n\n";

class DrawEan13Call : public testing::Test {
protected:
    // Overwrites errors on each call, so errors must be looked at before the next Draw. The
    // capture redirects stderr for the whole process and cannot be nested, which rules this helper
    // out for several threads at once.
    int Draw(const char* code, const std::string& name)
    {
        testing::internal::CaptureStderr();
        int result = DrawEan13(code, (folder / name).c_str());
        errors = testing::internal::GetCapturedStderr();
        return result;
    }

    // The printed texts and the header bounds of a written picture.
    struct Picture {
        std::u16string text;
        U_RECTL bounds;
    };
    // Gives nothing when the file is missing, when its records do not parse, or when the first one
    // is not the header that holds the bounds.
    std::optional<Picture> Read(const std::string& name) const
    {
        std::optional<std::string> bytes = ReadWholeFile(folder / name);
        if (!bytes)
            return std::nullopt;
        // The records are views into bytes, so bytes has to live until the texts are copied out
        // below.
        auto records = ReadEmfRecords(*bytes);
        if (!records || records->empty() || records->front().type != U_EMR_HEADER)
            return std::nullopt;
        Picture picture{u"", records->front().As<U_EMRHEADER>().rclBounds};
        // An EAN-13 picture prints its digits in three pieces, here joined again: "5", "901234"
        // and "123457" become "5901234123457".
        for (const std::u16string& text : TextsOf(*records))
            picture.text += text;
        return picture;
    }

    // A folder or a missing file gives nothing, while an empty file gives an empty string.
    static std::optional<std::string> ReadWholeFile(const fs::path& file)
    {
        if (!fs::is_regular_file(file))
            return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    FakeDesktop desktop;
    TempFolder folder;
    std::string errors;
};

// The code is a std::string, so that a case can build a long one such as the ten thousand sevens.
struct AcceptedCase {
    const char* name;
    std::string code;
    std::u16string printed;
    int right; // of the bounds: 209 for EAN-13, 144 for EAN-8
};

class AcceptedCode : public DrawEan13Call, public testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedCode, WritesThePictureAndShowsNothing)
{
    const AcceptedCase& c = GetParam();
    ASSERT_EQ(Draw(c.code.c_str(), "code.emf"), 1) << errors;

    std::optional<Picture> picture = Read("code.emf");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->text, c.printed);
    // The header's bounds are inclusive, so a picture 210 by 100 ends at 209 and 99, and one 145
    // wide ends at 144.
    EXPECT_EQ(picture->bounds.right, c.right);
    EXPECT_EQ(picture->bounds.bottom, 99);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(desktop.Dialogs(), "");
}

// Eight characters make an EAN-8 whose last digit is kept even when wrong. Twelve or more make an
// EAN-13 from the first twelve, with a computed check digit: for 590123412345 the weighted sum is
// 17 + 3 * 22 = 83, which lacks 7 to 90. Letters and other non-digits count as 0 but are printed.
// The CodePageBytes literal is split because a hex escape would otherwise swallow the digits after
// it.
INSTANTIATE_TEST_SUITE_P(Codes, AcceptedCode,
    testing::Values(AcceptedCase{"Twelve", "590123412345", u"5901234123457", 209},
        AcceptedCase{"WrongCheckDigitIsReplaced", "5901234123450", u"5901234123457", 209},
        AcceptedCase{"LongCodeIsCut", "40063813339399999", u"4006381333931", 209},
        AcceptedCase{"TenThousandCharacters", std::string(10000, '7'), u"7777777777772", 209},
        AcceptedCase{"Letters", "ABCDEFGHIJKL", u"ABCDEFGHIJKL0", 209},
        // East European code-page bytes: \xAA is S with cedilla, \xE3 a with breve.
        AcceptedCase{"CodePageBytes", "\xAA\xE3" "0123456789", u"\u015E\u0103" "01234567895", 209},
        AcceptedCase{"Eight", "96385074", u"96385074", 144},
        AcceptedCase{"EightWithWrongCheckDigit", "96385070", u"96385070", 144},
        AcceptedCase{"EightTrimmed", "1234567 ", u"1234567", 144},
        // Trimmed to nothing: the guards are drawn, with no text under them.
        AcceptedCase{"EightBlanks", "        ", u"", 144}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain pointer, because one of the cases passes null.
struct RejectedCase {
    const char* name;
    const char* code;
};

class RejectedCode : public DrawEan13Call, public testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedCode, SaysInvalidCodeFormatAndWritesNothing)
{
    EXPECT_EQ(Draw(GetParam().code, "code.emf"), 0);

    EXPECT_FALSE(fs::exists(folder / "code.emf"));
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    EXPECT_EQ(errors, "Barmark: Invalid code format.\n");
    EXPECT_EQ(desktop.Dialogs(), WarningDialog);
}

// The lengths lie around the two accepted forms: below and above 8, and just short of 12.
// ElevenNonAscii is five pairs of bytes and an X, eleven bytes in all.
INSTANTIATE_TEST_SUITE_P(Codes, RejectedCode,
    testing::Values(RejectedCase{"Null", nullptr}, RejectedCase{"Empty", ""}, RejectedCase{"One", "5"},
        RejectedCase{"Seven", "1234567"}, RejectedCase{"Nine", "123456789"}, RejectedCase{"Ten", "1234567890"},
        RejectedCase{"Eleven", "12345678901"}, RejectedCase{"ElevenNonAscii", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9X"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawEan13Call, ReplacesAnExistingFileKeepingItsPermissions)
{
    folder.Write("code.emf", "an older picture");
    // Differs from the 0644 that a new file gets under the common umask 022, so a replacement with
    // default permissions would show.
    fs::permissions(folder / "code.emf", fs::perms(0640));

    ASSERT_EQ(Draw("590123412345", "code.emf"), 1);
    ASSERT_EQ(Draw("96385074", "code.emf"), 1);

    ASSERT_TRUE(Read("code.emf").has_value());
    EXPECT_EQ(Read("code.emf")->text, u"96385074");
    EXPECT_EQ(fs::status(folder / "code.emf").permissions(), fs::perms(0640));
    // A single entry also proves that no temporary file was left beside the picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(DrawEan13Call, DrawsTheSamePictureCallAfterCall)
{
    // Between the two, pictures larger and smaller in the thread's buffer.
    ASSERT_EQ(Draw("590123412345", "first.emf"), 1);
    ASSERT_EQ(Draw("ABCDEFGHIJKL", "other.emf"), 1);
    ASSERT_EQ(Draw("96385074", "other.emf"), 1);
    ASSERT_EQ(Draw("590123412345", "again.emf"), 1);

    std::optional<std::string> first = ReadWholeFile(folder / "first.emf");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(ReadWholeFile(folder / "again.emf"), first);
    // Shows that the comparison above can tell different pictures apart.
    EXPECT_NE(ReadWholeFile(folder / "other.emf"), first);
}

TEST_F(DrawEan13Call, WritesTheKnownPictures)
{
    for (const KnownPicture& known : KnownPictures) {
        ASSERT_EQ(Draw(known.code, known.file), 1) << errors;
        // Compared into a bool, since EXPECT_EQ would print both binary files on a failure. The
        // message then names the new file for copying, so the folder has to be kept.
        bool same = ReadWholeFile(folder / known.file) == ReadWholeFile(fs::path(PICTURES_FOLDER) / known.file);
        if (!same)
            folder.Keep();
        EXPECT_TRUE(same) << known.code << ": when the change is meant, copy " << (folder / known.file)
                          << " into " << PICTURES_FOLDER;
    }
}

TEST_F(DrawEan13Call, FileThatCannotBeWrittenGivesZeroAndLeavesNothing)
{
    fs::create_directory(folder / "folder");
    // Three ways to fail: the parent folder is missing, the path is a folder, and an empty name,
    // which joined to the folder is the folder itself.
    for (const std::string name : {"missing/code.emf", "folder", ""}) {
        EXPECT_EQ(Draw("590123412345", name), 0) << name;
        EXPECT_NE(errors.find("Barmark: the picture could not be written"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(folder / "folder"));
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

    // Draw joins a name to the folder and so cannot pass a null path; this call needs its own
    // capture.
    testing::internal::CaptureStderr();
    EXPECT_EQ(DrawEan13("590123412345", nullptr), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(desktop.Dialogs(), "") << "only a rejected code is shown";
}

TEST_F(DrawEan13Call, SeveralThreadsAtOnceEachGetTheirPicture)
{
    const std::string codes[] = {"590123412345", "96385074", "400638133393", "012345678901"};
    const std::u16string printed[] = {u"5901234123457", u"96385074", u"4006381333931", u"0123456789012"};
    std::vector<std::thread> threads;
    // One slot for each call pair, at t * 25 + i, so the threads write to separate elements and
    // need no lock.
    std::vector<int> results(8 * 25, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                std::string name = "t" + std::to_string(t) + "-" + std::to_string(i) + ".emf";
                // The code index shifts with thread and step: t = 3, i = 2 gives 5 % 4 = 1, the
                // EAN-8. Meanwhile the eight threads compete for shared.emf with all four codes.
                results[t * 25 + i] = DrawEan13(codes[(t + i) % 4].c_str(), (folder / name).c_str())
                    + DrawEan13(codes[t % 4].c_str(), (folder / "shared.emf").c_str());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // Each slot adds two return values of 1, so a 2 means that both calls succeeded.
    EXPECT_EQ(std::count(results.begin(), results.end(), 2), static_cast<long>(results.size()));
    for (int t = 0; t < 8; ++t) {
        for (int i = 0; i < 25; ++i) {
            auto picture = Read("t" + std::to_string(t) + "-" + std::to_string(i) + ".emf");
            ASSERT_TRUE(picture.has_value());
            EXPECT_EQ(picture->text, printed[(t + i) % 4]);
        }
    }
    // Which thread wrote last is not fixed, so just the file's wholeness is checked, not its text.
    ASSERT_TRUE(Read("shared.emf").has_value()) << "the shared file is one whole picture";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 8 * 25 + 1);
}

TEST(BarmarkLibrary, ExportsDrawEan13AndNothingElse)
{
    TempFolder folder;
    ChildSetup setup{.output = folder / "symbols", .errors = folder / "errors"};
    std::optional<int> exitCode =
        RunProgram({"nm", "-D", "--defined-only", BARMARK_LIBRARY}, setup, std::chrono::seconds(30)).exitCode;
    ASSERT_EQ(exitCode, 0) << folder.Read("errors");

    std::vector<std::string> names;
    std::istringstream lines(folder.Read("symbols"));
    // A line of nm ends with the symbol after a space, as in "0000000000001139 T DrawEan13"; what
    // follows the last space is the name.
    for (std::string line; std::getline(lines, line);)
        names.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(names, std::vector<std::string>{"DrawEan13"});
}

} // namespace
