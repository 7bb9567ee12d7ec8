// The update source a description makes, read back with the updater's own readers.
#include "PublishingFixture.h"
#include "SourceReading.h"

#include "support/PeImage.h"

#include "platform/IniValue.h"
#include "platform/WholeFile.h"
#include "update/startup/UpdateList.h"
#include "update/startup/UpdateRecord.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

const std::string Updater = std::string("[updater]\nprogram = ") + UPDATER_PROGRAM + "\n";

const std::string ThreeUpdates = Updater + R"(
# The first update brings a program and its notes.
[update 1]
date = 03.02.2025
package = 1-Bonuri.upd
folder = packages/one
details = Bon nou, cu TVA
link = https://ventaro.example/note/1.html

[update 2]
package = Sters

[update 3]
date = 10.02.2025
package = 3-Rapoarte.upd
folder = packages/three
revision = 2
)";

class PublishedSource : public Publishing {
protected:
    void SetUp() override
    {
        PackageFile("packages/one/bin/run.sh", "#!/bin/sh\necho run\n", 0755);
        PackageFile("packages/one/secret.txt", "only the owner", 0600);
        PackageFile("packages/one/readme.txt", "notes");
        PackageFile("packages/three/Ventaro.exe", std::string(100000, 'v'), 0750);
    }
};

TEST_F(PublishedSource, IsWhatTheUpdaterReads)
{
    CapturedRun outcome = Publish(ThreeUpdates);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(outcome.errors, "");
    // The list comes last, after everything it names.
    EXPECT_EQ(outcome.output, (root / "CheckInternet.txt").string() + "\n" + (source / "1-Bonuri.upd").string() + "\n" +
                                  (source / "3-Rapoarte.upd").string() + "\n" + (source / "update_new.zip").string() +
                                  "\n" + (source / "updatever.dat").string() + "\n" + (source / "index.dat").string() + "\n");

    UpdateList list = ReadUpdateList(source / "index.dat");
    EXPECT_EQ(list.records, (std::vector<std::string>{
                                "1|03.02.2025|1-Bonuri.upd|Bon nou^ cu TVA|https://ventaro.example/note/1.html",
                                "2||Sters||", "3|10.02.2025|3-Rapoarte.upd|||2"}));
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(ReadWholeFile(source / "index.dat"), list.records[0] + "\r\n" + list.records[1] + "\r\n" + list.records[2] + "\r\n");
    EXPECT_EQ(RecordRevision(ParseUpdateRecord(list.At(3))), 2);

    ExtractedPackage one = ExtractPackage(source / "1-Bonuri.upd");
    EXPECT_TRUE(one.complete);
    EXPECT_EQ(one.contents, (std::map<std::string, std::string>{
                                {"bin/run.sh", "#!/bin/sh\necho run\n"}, {"readme.txt", "notes"}, {"secret.txt", "only the owner"}}));
    EXPECT_EQ(one.modes, (std::map<std::string, std::optional<unsigned>>{
                             {"bin/run.sh", 0755}, {"readme.txt", 0644}, {"secret.txt", 0600}}));
    ExtractedPackage three = ExtractPackage(source / "3-Rapoarte.upd");
    EXPECT_TRUE(three.complete);
    EXPECT_EQ(three.contents["Ventaro.exe"], std::string(100000, 'v'));
    EXPECT_EQ(three.modes["Ventaro.exe"], 0750u);
    EXPECT_LT(fs::file_size(source / "3-Rapoarte.upd"), 1000u);

    ExtractedPackage updater = ExtractPackage(source / "update_new.zip");
    EXPECT_TRUE(updater.complete);
    EXPECT_EQ(updater.contents, (std::map<std::string, std::string>{{"Update_New.exe", *ReadWholeFile(UPDATER_PROGRAM)}}));
    EXPECT_EQ(updater.modes["Update_New.exe"], 0755u);
    EXPECT_EQ(ReadIniValue("Update", "Version", source / "updatever.dat"), PROJECT_VERSION_TEXT);
    EXPECT_TRUE(fs::is_regular_file(root / "CheckInternet.txt"));
    EXPECT_FALSE(fs::exists(source / "CheckInternet.txt"));
}

TEST_F(PublishedSource, IsReplacedWholeByALaterRun)
{
    ASSERT_EQ(Publish(ThreeUpdates).exitCode, 0);
    PackageFile("packages/one/readme.txt", "newer notes");
    fs::remove(work / "packages/one/secret.txt");
    ASSERT_EQ(Publish(ThreeUpdates).exitCode, 0);
    EXPECT_EQ(ExtractPackage(source / "1-Bonuri.upd").contents,
              (std::map<std::string, std::string>{{"bin/run.sh", "#!/bin/sh\necho run\n"}, {"readme.txt", "newer notes"}}));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(source))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1-Bonuri.upd", "3-Rapoarte.upd", "index.dat", "update_new.zip", "updatever.dat"}));
}

TEST_F(PublishedSource, WithoutAnUpdaterPublishesNoSelfUpdate)
{
    ASSERT_EQ(Publish(ThreeUpdates.substr(Updater.size())).exitCode, 0);
    EXPECT_TRUE(fs::exists(source / "index.dat"));
    EXPECT_FALSE(fs::exists(source / "updatever.dat"));
    EXPECT_FALSE(fs::exists(source / "update_new.zip"));
}

TEST_F(PublishedSource, AStatedVersionServesAProgramWithoutOne)
{
    PackageFile("Update_New.exe", "#!/bin/sh\n", 0700);
    CapturedRun outcome = Publish("[updater]\nprogram = Update_New.exe\nversion = 2.0.0.15\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(ReadIniValue("Update", "Version", source / "updatever.dat"), "2.0.0.15");
    EXPECT_EQ(ReadUpdateList(source / "index.dat").records, std::vector<std::string>{});
}

TEST_F(PublishedSource, AWindowsUpdaterGoesOutWithTheVersionOfItsResource)
{
    PeImage program(true, {1, 2, 3, 4});
    PackageFile("windows/update.exe", program.Bytes());
    CapturedRun outcome = Publish("[updater]\nprogram = windows/update.exe\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(ReadIniValue("Update", "Version", source / "updatever.dat"), "1.2.3.4");
    ExtractedPackage updater = ExtractPackage(source / "update_new.zip");
    EXPECT_TRUE(updater.complete);
    EXPECT_EQ(updater.contents, (std::map<std::string, std::string>{{"Update_New.exe", program.Bytes()}}));
}

TEST_F(PublishedSource, TakesADescriptionWithCrLfLineEnds)
{
    ASSERT_EQ(Publish("[update 1]\r\ndate = 1\r\npackage = 1-Bonuri.upd\r\nfolder = packages/one\r\n").exitCode, 0);
    EXPECT_EQ(ReadWholeFile(source / "index.dat"), "1|1|1-Bonuri.upd||\r\n");
}

TEST_F(PublishedSource, WarnsOfWhatATillPassesOver)
{
    PackageFile("packages/one/empty.txt", "");
    CapturedRun outcome = Publish(R"([update 1]
date = 1
package = Bonuri.upd
folder = packages/one
)");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, Said(3, "warning: the package \"Bonuri.upd\" does not begin with 1-, its place in the list: "
                                      "a till keeps no rollback copies of what it replaces") +
                                  Said(4, "warning: empty.txt is empty: the updater installs no empty file"));
    EXPECT_EQ(ExtractPackage(source / "Bonuri.upd").contents.count("empty.txt"), 0u);
}

TEST_F(PublishedSource, WrongCommandLinesAreRefused)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"only-one"}, {"a", "b", "c"}, {"--sign", "a", "b"}, {"--verbose", "a"}}) {
        std::vector<std::string> command = {MKUPDATESOURCE_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildSetup setup{.errors = work / "run.err"};
        EXPECT_EQ(RunProgram(command, setup).exitCode, 2);
        EXPECT_EQ(work.Read("run.err"), "Syntax: mkupdatesource [--sign KEYFILE] DESCRIPTION ROOT\n");
    }
    CapturedRun outcome = Publish(ThreeUpdates, {"--sign", (work / "no.key").string()});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.errors, "mkupdatesource: the key file " + (work / "no.key").string() + " does not exist\n");
    EXPECT_FALSE(fs::exists(root));
}

// A description that would break the source, the line it is refused on, and what is said.
struct RefusalCase {
    const char* name;
    std::string description;
    int line;
    std::string said;
};

class RefusedDescription : public Publishing, public testing::WithParamInterface<RefusalCase> {
protected:
    void SetUp() override
    {
        PackageFile("packages/one/readme.txt", "notes");
        PackageFile("packages/empty/nothing.txt", "");
        PackageFile("packages/linked/readme.txt", "notes");
        fs::create_symlink("readme.txt", work / "packages/linked/link.txt");
        PackageFile("packages/backslash/a\\b.txt", "x");
        PackageFile("script.sh", "#!/bin/sh\n", 0755);
    }
};

// An update whose values are fine, with one line replaced or added.
std::string UpdateWith(const std::string& line)
{
    return "[update 1]\ndate = 03.02.2025\npackage = 1-Bonuri.upd\nfolder = packages/one\n" + line + "\n";
}

// The said text with WORK standing for the work folder and SOURCE for the description.
std::string WithPaths(std::string text, const fs::path& work)
{
    for (auto [mark, path] : {std::pair{"WORK", work.string()}, {"SOURCE", (work / "source.txt").string()}}) {
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, std::string_view(mark).size(), path);
    }
    return text;
}

TEST_P(RefusedDescription, NamesTheLineAndWritesNothing)
{
    CapturedRun outcome = Publish(GetParam().description);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.errors, Said(GetParam().line, WithPaths(GetParam().said, work.Path())) +
                                  "mkupdatesource: refused; nothing was written\n");
    EXPECT_EQ(outcome.output, "");
    EXPECT_FALSE(fs::exists(root));
}

const RefusalCase RefusalCases[] = {
    {"CommaInALink", UpdateWith("link = https://ventaro.example/a,b"), 5, "\"link\" holds a comma, which ends a record of the list"},
    {"BarInTheDetails", UpdateWith("details = TVA | 19%"), 5, "\"details\" holds a \"|\", which separates the fields of a record"},
    {"BarInADate", "[update 1]\ndate = 03|02\npackage = 1-Bonuri.upd\nfolder = packages/one\n", 2,
     "\"date\" holds a \"|\", which separates the fields of a record"},
    {"CarriageReturnInsideALine", UpdateWith("details = one\rtwo"), 5, "\"details\" holds a line end, which ends a record of the list"},
    {"PackageInAFolder", "[update 1]\ndate = 1\npackage = sub/1-Bonuri.upd\nfolder = packages/one\n", 3,
     "the package \"sub/1-Bonuri.upd\" is not a plain file name: no \"/\", \"\\\" or control characters, not \".\" or "
     "\"..\", and none of the updater's own files"},
    {"PackageWithABackslash", "[update 1]\ndate = 1\npackage = ..\\1-Bonuri.upd\nfolder = packages/one\n", 3,
     "the package \"..\\1-Bonuri.upd\" is not a plain file name: no \"/\", \"\\\" or control characters, not \".\" or "
     "\"..\", and none of the updater's own files"},
    {"PackageOfTwoDots", "[update 1]\ndate = 1\npackage = ..\nfolder = packages/one\n", 3,
     "the package \"..\" is not a plain file name: no \"/\", \"\\\" or control characters, not \".\" or \"..\", and "
     "none of the updater's own files"},
    {"PackageWithAControlCharacter", "[update 1]\ndate = 1\npackage = 1-\x1b.upd\nfolder = packages/one\n", 3,
     "the package \"1-\x1b.upd\" is not a plain file name: no \"/\", \"\\\" or control characters, not \".\" or \"..\", "
     "and none of the updater's own files"},
    {"PackageNamedAfterTheList", "[update 1]\ndate = 1\npackage = index.dat\nfolder = packages/one\n", 3,
     "the package \"index.dat\" is not a plain file name: no \"/\", \"\\\" or control characters, not \".\" or \"..\", "
     "and none of the updater's own files"},
    {"PackageNotEndingInUpd", "[update 1]\ndate = 1\npackage = 1-Bonuri.zip\nfolder = packages/one\n", 3,
     "the package \"1-Bonuri.zip\" does not end in \".upd\""},
    {"PackageNamedTwice", UpdateWith("") + "[update 2]\ndate = 1\npackage = 1-BONURI.upd\nfolder = packages/one\n", 8,
     "warning: the package \"1-BONURI.upd\" does not begin with 2-, its place in the list: a till keeps no rollback "
     "copies of what it replaces\nmkupdatesource: SOURCE:8: the package \"1-BONURI.upd\" is named on line 3 already"},
    {"NumbersGoingDown", "[update 2]\npackage = Sters\n[update 1]\npackage = Sters\n", 3,
     "update 1 follows update 2: numbers must increase, as a till offers only those above the last it installed"},
    {"NumberRepeated", "[update 1]\npackage = Sters\n\n[update 1]\npackage = Sters\n", 4,
     "update 1 follows update 1: numbers must increase, as a till offers only those above the last it installed"},
    {"NumberZero", "[update 0]\npackage = Sters\n", 1, "the update number \"0\" is not a whole number from 1 to 999999999"},
    {"NumberWithLetters", "[update 1a]\npackage = Sters\n", 1, "the update number \"1a\" is not a whole number from 1 to 999999999"},
    {"MissingFolder", "[update 1]\ndate = 1\npackage = 1-Bonuri.upd\nfolder = packages/none\n", 4,
     "the folder WORK/packages/none does not exist"},
    {"NoFolder", "[update 1]\ndate = 1\npackage = 1-Bonuri.upd\n", 1, "update 1 names no folder of files"},
    {"FolderOfAWithdrawnUpdate", "[update 1]\npackage = Sters\nfolder = packages/one\n", 3,
     "a withdrawn update (package \"Sters\") has no folder"},
    {"NoPackage", "[update 1]\ndate = 1\nfolder = packages/one\n", 1, "update 1 names no package"},
    {"NoDate", "[update 1]\npackage = 1-Bonuri.upd\nfolder = packages/one\n", 1, "update 1 has no date"},
    {"RevisionWithLetters", UpdateWith("revision = two"), 5, "the revision \"two\" is not a whole number from 1 to 999999999"},
    {"UnknownKey", UpdateWith("dtae = 1"), 5, "unknown key \"dtae\" in [update 1]"},
    {"KeyGivenTwice", UpdateWith("date = 04.02.2025"), 5, "\"date\" was given already on line 2"},
    {"KeyBeforeAnySection", "date = 1\n", 1, "stands before the first section"},
    {"UnknownSection", "[updates 1]\n", 1, "unknown section \"updates 1\"; there are [updater] and [update N]"},
    {"UnclosedSection", "[update 1\n", 1, "a section header ends with \"]\""},
    {"LineWithoutAValue", UpdateWith("details"), 5, "is not \"key = value\""},
    {"SecondUpdaterSection", Updater + Updater, 3, "a second [updater] section; the first is on line 1"},
    {"UpdaterWithoutAProgram", "[updater]\nversion = 1.0.0.0\n", 1, "[updater] names no program"},
    {"MissingUpdaterProgram", "[updater]\nprogram = update.exe\n", 2, "the program WORK/update.exe does not exist"},
    {"ProgramWithoutAVersion", "[updater]\nprogram = script.sh\n", 1,
     "the program carries no file version, so [updater] needs a version"},
    {"VersionOfThreeParts", "[updater]\nprogram = script.sh\nversion = 1.0.0\n", 3,
     "the version \"1.0.0\" is not four numbers from 0 to 32767 joined by \".\""},
    {"VersionPartAboveASignedWord", "[updater]\nprogram = script.sh\nversion = 1.0.0.40000\n", 3,
     "the version \"1.0.0.40000\" is not four numbers from 0 to 32767 joined by \".\""},
    {"VersionOtherThanTheProgramCarries", Updater + "version = 9.0.0.0\n", 3,
     std::string("the program carries version ") + PROJECT_VERSION_TEXT + ": a till that installs it would read " +
         PROJECT_VERSION_TEXT + ", not 9.0.0.0, and replace itself at every start"},
    {"SymbolicLinkInAPackage", "[update 1]\ndate = 1\npackage = 1-Bonuri.upd\nfolder = packages/linked\n", 4,
     "link.txt is a symbolic link: a package carries plain files only"},
    {"BackslashInAFileName", "[update 1]\ndate = 1\npackage = 1-Bonuri.upd\nfolder = packages/backslash\n", 4,
     "a\\b.txt holds \"\\\", which the updater takes for a folder separator"},
    {"NothingToInstall", "[update 1]\ndate = 1\npackage = 1-Bonuri.upd\nfolder = packages/empty\n", 4,
     "warning: nothing.txt is empty: the updater installs no empty file\nmkupdatesource: SOURCE:4: the folder "
     "WORK/packages/empty holds no file to install"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedDescription, testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
