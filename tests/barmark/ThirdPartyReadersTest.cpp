// The written pictures as the programs people open them with see them: each reader turns
// the file into a bitmap that a bar-code scanner decodes, and into a drawing whose text
// holds the printed digits.
#include "barmark.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

namespace fs = std::filesystem;

// Runs one step of a conversion; false, with what the program said, when it failed.
testing::AssertionResult RunStep(const TempFolder& work, const std::vector<std::string>& arguments)
{
    ChildSetup setup{.output = work / "step.out", .errors = work / "step.err"};
    std::optional<int> exitCode = RunProgram(arguments, setup).exitCode;
    if (exitCode == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << arguments[0] << " failed (" << (exitCode ? std::to_string(*exitCode) : "killed")
                                       << "): " << work.Read("step.err");
}

struct Reader {
    const char* name;
    // Turns picture.emf in the folder into picture.<format>.
    testing::AssertionResult (*convert)(const TempFolder& work, const std::string& format);
};

testing::AssertionResult LibreOffice(const TempFolder& work, const std::string& format)
{
    // A profile of its own, so that parallel runs do not share one. Now and then the first
    // start on a fresh profile dies while it sets the profile up; a second start is the
    // remedy a user has too, and a picture that really breaks the reader fails both.
    testing::AssertionResult converted = testing::AssertionFailure();
    for (const char* profile : {"profile", "second-profile"}) {
        converted = RunStep(work, {"soffice", "-env:UserInstallation=file://" + (work / profile).string(), "--headless",
                                   "--convert-to", format, "--outdir", work.Path().string(),
                                   (work / "picture.emf").string()});
        if (converted)
            break;
    }
    return converted;
}

testing::AssertionResult Inkscape(const TempFolder& work, const std::string& format)
{
    std::vector<std::string> arguments = {"inkscape", (work / "picture.emf").string(), "--export-type=" + format,
        "--export-filename=" + (work / ("picture." + format)).string()};
    if (format == "png") {
        for (const char* option : {"--export-dpi=480", "--export-background=white", "--export-background-opacity=1"})
            arguments.push_back(option);
    } else {
        arguments.push_back("--export-plain-svg");
    }
    return RunStep(work, arguments);
}

testing::AssertionResult Emf2Svg(const TempFolder& work, const std::string& format)
{
    // Drawn five times larger: the converter outlines every fill with one extra pixel.
    testing::AssertionResult svg = RunStep(work, {"emf2svg-conv", "-i", (work / "picture.emf").string(), "-o",
                                                 (work / "picture.svg").string(), "-w", "1050", "-h", "500"});
    if (!svg || format == "svg")
        return svg;
    return RunStep(work, {"rsvg-convert", "-b", "white", "-o", (work / "picture.png").string(), (work / "picture.svg").string()});
}

const Reader Readers[] = {{"LibreOffice", LibreOffice}, {"Inkscape", Inkscape}, {"emf2svg", Emf2Svg}};

struct Code {
    const char* name;
    const char* code;
    const char* scanned; // as the scanner reports it
    const char* printed;
};

const Code Codes[] = {
    {"Ean13", "590123412345", "EAN-13:5901234123457", "5901234123457"},
    {"Ean13LeadingZero", "012345678901", "EAN-13:0123456789012", "0123456789012"},
    {"Ean8", "96385074", "EAN-8:96385074", "96385074"},
};

class ThirdPartyReader : public testing::TestWithParam<std::tuple<Reader, Code>> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DrawEan13(code().code, (work / "picture.emf").c_str()), 1);
    }
    const Reader& reader() const { return std::get<0>(GetParam()); }
    const Code& code() const { return std::get<1>(GetParam()); }
    TempFolder work;
};

TEST_P(ThirdPartyReader, ShowsBarsTheScannerDecodes)
{
    ASSERT_TRUE(reader().convert(work, "png"));
    ASSERT_TRUE(fs::exists(work / "picture.png"));

    ASSERT_TRUE(RunStep(work, {"zbarimg", "--quiet", (work / "picture.png").string()}));
    EXPECT_EQ(work.Read("step.out"), std::string(code().scanned) + "\n");
}

TEST_P(ThirdPartyReader, ShowsEveryDigit)
{
    ASSERT_TRUE(reader().convert(work, "svg"));
    std::string drawing = work.Read("picture.svg");
    ASSERT_FALSE(drawing.empty());

    for (const char* wrapper : {"<![CDATA[", "]]>"}) {
        for (size_t at; (at = drawing.find(wrapper)) != std::string::npos;)
            drawing.erase(at, std::string_view(wrapper).size());
    }
    std::string text = std::regex_replace(std::regex_replace(drawing, std::regex("<[^>]*>"), ""), std::regex("\\s+"), "");
    EXPECT_NE(text.find(code().printed), std::string::npos) << "text of the drawing: " << text;
}

INSTANTIATE_TEST_SUITE_P(Pictures, ThirdPartyReader, testing::Combine(testing::ValuesIn(Readers), testing::ValuesIn(Codes)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
