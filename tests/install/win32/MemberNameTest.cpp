#include "install/RecordingListener.h"
#include "install/ZipFixture.h"

#include "update/install/MemberName.h"
#include "update/install/ZipExtractionClass.h"

#include "platform/PathText.h"
#include "platform/WholeFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;

TEST(MemberNameOnWindows, FoldersAreSeparatedWithBackslashesWhicheverTheArchiveUsed)
{
    EXPECT_EQ(MemberNameFromArchive("Sub/File.txt"), "Sub\\File.txt");
    EXPECT_EQ(MemberNameFromArchive("Sub\\Deep/File.txt"), "Sub\\Deep\\File.txt");
    // Windows reads "/" as a separator too, so a name is cut at either.
    for (const char* name : {"Sub\\File.txt", "Sub/File.txt"}) {
        EXPECT_EQ(FileNameOf(name), "File.txt") << name;
        EXPECT_EQ(ParentFolderOf(name), "Sub") << name;
    }
}

TEST(MemberNameOnWindows, ANameLeadingOutOfTheFolderThroughEitherSeparatorIsRefused)
{
    TempFolder folder;
    const std::string program = TextOfPath(folder.Path());
    for (const char* name : {"..\\Ventaro.exe", "Sub\\..\\..\\Ventaro.exe", "Sub/../../Ventaro.exe", "a/..\\..\\b.txt",
                             "\\Windows\\win.ini", "/Windows/win.ini", "C:Ventaro.exe", "C:\\Ventaro.exe", "Sub\\"})
        EXPECT_FALSE(StaysInFolder(program, name)) << name;
    for (const char* name : {"Sub\\File.txt", "Sub/File.txt", "Ventaro.exe"})
        EXPECT_TRUE(StaysInFolder(program, name)) << name;
}

// A reader that installs into program\ of a fresh folder, recording each member.
class ExtractionOnWindows : public testing::Test {
protected:
    ExtractionOnWindows()
        : reader(listener, [this](const std::string& folderPath, const std::string& name, ZipExtractionClass&) {
              EXPECT_EQ(folderPath, program);
              installed[name] = ReadWholeFile(PathOfText(folderPath + "\\" + name + "_temp")).value_or("missing");
          })
    {
    }

    TempFolder folder;
    std::string program = TextOfPath(folder / "program");
    RecordingListener listener;
    std::map<std::string, std::string> installed;
    ZipExtractionClass reader;
};

TEST_F(ExtractionOnWindows, AMemberOfAFolderLandsInThatFolder)
{
    fs::create_directory(folder / "program");
    fs::path archive = folder.Write("package.zip", BuildArchive({.members = {{.name = "Sub\\File.txt", .content = "in Sub"},
                                                                             {.name = "Other/Deep/b.txt", .content = "deep"}}})
                                                       .bytes);
    ASSERT_TRUE(reader.OpenZip(TextOfPath(archive)));
    ASSERT_TRUE(reader.Extract(program, true, true));
    EXPECT_EQ(installed, (std::map<std::string, std::string>{{"Other\\Deep\\b.txt", "deep"}, {"Sub\\File.txt", "in Sub"}}));
    EXPECT_EQ(listener.listed, (std::vector<std::string>{"Sub\\File.txt", "Other\\Deep\\b.txt"}));
    EXPECT_TRUE(fs::is_regular_file(folder / "program" / "Sub" / "File.txt_temp"));
    EXPECT_TRUE(fs::is_regular_file(folder / "program" / "Other" / "Deep" / "b.txt_temp"));
}

TEST_F(ExtractionOnWindows, AMemberNamedWithCodePageLettersKeepsThem)
{
    fs::create_directory(folder / "program");
    const std::string name = "Pre\xE7uri\\R\xE3spuns.txt";
    fs::path archive = folder.Write("package.zip", BuildArchive({.members = {{.name = name, .content = "pre\xE7"}}}).bytes);
    ASSERT_TRUE(reader.OpenZip(TextOfPath(archive)));
    ASSERT_TRUE(reader.Extract(program, true, true));
    EXPECT_EQ(installed, (std::map<std::string, std::string>{{name, "pre\xE7"}}));
    fs::path landed = PathOfText(program + "\\" + name + "_temp");
    EXPECT_TRUE(fs::is_regular_file(landed));
    EXPECT_EQ(TextOfPath(landed.parent_path().filename()), "Pre\xE7uri");
}

} // namespace
