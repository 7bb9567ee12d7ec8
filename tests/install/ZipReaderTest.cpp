#include "install/ZipReaderFixture.h"

#include "platform/EventPump.h"

#include <zlib.h>

namespace {

namespace fs = std::filesystem;

TEST_F(ZipReader, OpenExtractAndCloseReportTheirStages)
{
    fs::path archive = Write({.members = {{.name = "Ventaro.exe", .content = "program"}}});
    EXPECT_TRUE(OpenAndExtract(archive));
    // Closing twice is allowed, and the second call reports nothing: "Zip Closed" appears once
    // below.
    reader.CloseZip();
    reader.CloseZip();
    EXPECT_EQ(listener.statuses,
              (std::vector<std::string>{"Opening Zip", "Zip Opened", "Extracting Files", "Extracting .../Ventaro.exe",
                                        "Extraction Complete", "Zip Closed"}));
    EXPECT_EQ(listener.steps, "started entry ended");
    EXPECT_EQ(installed, (Installed{{"Ventaro.exe", "program"}}));
    EXPECT_EQ(reader.ZLibVersion(), zlibVersion());
}

TEST_F(ZipReader, DestroyingTheReaderClosesTheArchive)
{
    fs::path archive = Write({.members = {{.name = "a.txt", .content = "a"}}});
    {
        // The install step may be null here because nothing is extracted. The end of the block
        // destroys the reader with its archive still open.
        ZipExtractionClass other(listener, nullptr);
        EXPECT_TRUE(other.OpenZip(archive.string()));
    }
    EXPECT_EQ(listener.statuses.back(), "Zip Closed");
}

TEST_F(ZipReader, FilesThatAreNotArchivesAreRefused)
{
    // An empty file, plain text, and three bytes of a signature that needs four.
    for (std::string content : {"", "Nu este o arhiva.\r\n", "PK\5"}) {
        fs::path file = folder.Write("file.zip", content);
        listener.errors.clear();
        EXPECT_FALSE(reader.OpenZip(file.string()));
        EXPECT_EQ(listener.errors, (Errors{{2, "The file " + file.string() + " is not a Zip file"}}));
        listener.errors.clear();
        // A refused file does not count as open, so extraction reports error 3.
        EXPECT_FALSE(reader.Extract(program, true, true));
        EXPECT_EQ(listener.errors, (Errors{{3, "There is no Zip File Open"}}));
    }
}

TEST_F(ZipReader, MissingArchiveAndNoArchiveOpenAreErrors)
{
    std::string missing = TextOf(folder / "missing.zip");
    EXPECT_FALSE(reader.Extract(program, true, true));
    EXPECT_FALSE(reader.OpenZip(missing));
    EXPECT_EQ(listener.errors, (Errors{{3, "There is no Zip File Open"}, {10, "The file " + missing + " doesn't exist"}}));
    EXPECT_FALSE(fs::exists(program));
}

TEST_F(ZipReader, AFolderThatCannotBeCreatedEndsTheExtraction)
{
    fs::path archive = Write({.members = {{.name = "a.txt", .content = "a"}}});
    // A regular file stands where a parent folder would be needed, so creating the folder below it
    // has to fail.
    folder.Write("file", "x");
    std::string inside = (folder / "file" / "program").string();
    ASSERT_TRUE(reader.OpenZip(archive.string()));
    EXPECT_FALSE(reader.Extract(inside, true, true));
    EXPECT_EQ(listener.errors, (Errors{{13, "Can't create the folder " + inside}}));
}

TEST_F(ZipReader, TheLastEndSignatureInTheFileWins)
{
    FixtureArchive archive{.members = {{.name = "first.txt", .content = "1"}, {.name = "second.txt", .content = "2"}}};
    BuiltArchive built = BuildArchive(archive);
    // A comment that holds an end record of its own, listing the second member only.
    archive.comment = "Pachet " + EndRecordBytes(0, 0, 1, 56, static_cast<int32_t>(built.centralEntryOffsets[1]), "");
    EXPECT_TRUE(OpenAndExtract(Write(archive)));
    EXPECT_EQ(installed, (Installed{{"second.txt", "2"}}));
}

TEST_F(ZipReader, AnArchiveOverSeveralDisksWritesNothing)
{
    fs::path archive = Write({.members = {{.name = "a.txt", .content = "a"}}, .thisDisk = 1});
    // The result is false although the completed status is reported and no error is raised; the
    // folder is created but stays empty.
    EXPECT_FALSE(OpenAndExtract(archive));
    EXPECT_TRUE(Completed());
    EXPECT_TRUE(listener.errors.empty());
    EXPECT_TRUE(fs::is_empty(program));
}

TEST_F(ZipReader, OnlyDeflatedMembersAreCheckedAgainstTheirCrc)
{
    // Both of the first two members carry the wrong checksum 1. The stored one is accepted, and
    // the deflated one is reported, its temporary file removed and the next member read.
    fs::path archive = Write({.members = {{.name = "stored.txt", .content = "kept as is", .method = 0, .localCrc = 1},
                                          {.name = "deflated.txt", .content = "damaged", .localCrc = 1},
                                          {.name = "after.txt", .content = "still read"}}});
    EXPECT_TRUE(OpenAndExtract(archive));
    EXPECT_EQ(installed, (Installed{{"stored.txt", "kept as is"}, {"after.txt", "still read"}}));
    EXPECT_EQ(listener.errors, (Errors{{5, "Data checksum error in " + Temp("deflated.txt")}}));
    EXPECT_FALSE(fs::exists(Temp("deflated.txt")));
    EXPECT_TRUE(Completed());
}

TEST_F(ZipReader, AnUnsupportedMethodNamesTheLocalHeadersName)
{
    // The local name differs from the central one and is given as stored, separator included.
    fs::path archive = Write({.members = {{.name = "packed.bin", .content = "bzip2", .method = 12, .localName = "dir\\packed.bin"},
                                          {.name = "next.txt", .content = "next"}}});
    // An unsupported method costs that member alone; the call still succeeds.
    EXPECT_TRUE(OpenAndExtract(archive));
    EXPECT_EQ(listener.errors, (Errors{{4, "The compression Method for dir\\packed.bin is unsupported"}}));
    EXPECT_EQ(installed, (Installed{{"next.txt", "next"}}));
}

TEST_F(ZipReader, ProgressCountsEveryEntryAndSkipsEmptyOnes)
{
    FixtureArchive archive;
    for (std::string name : {"a/", "a/one.txt", "empty.txt", "b/", "b/two.txt", "three.txt", "c/", "four.txt"})
        archive.members.push_back({.name = name, .content = name.ends_with("/") || name == "empty.txt" ? "" : name});
    EXPECT_TRUE(OpenAndExtract(Write(archive)));
    EXPECT_EQ(listener.percents, (std::vector<int32_t>{12, 25, 38, 50, 62, 75, 88, 100}));
    EXPECT_EQ(installed, (Installed{{SystemText("a/one.txt"), "a/one.txt"}, {SystemText("b/two.txt"), "b/two.txt"},
                                    {"three.txt", "three.txt"}, {"four.txt", "four.txt"}}));
    EXPECT_EQ(listener.listed,
              (std::vector<std::string>{SystemText("a/one.txt"), SystemText("b/two.txt"), "three.txt", "four.txt"}));
    EXPECT_FALSE(fs::exists(Temp("empty.txt")));
    EXPECT_FALSE(fs::exists(program + "/c"));
}

TEST_F(ZipReader, EventsArePumpedAfterEachEntry)
{
    int pumped = 0;
    SetEventPump([&] { ++pumped; });
    fs::path archive = Write({.members = {{.name = "a/", .content = ""}, {.name = "a/b.txt", .content = "b"}}});
    EXPECT_TRUE(OpenAndExtract(archive));
    // The pump holds a reference to the local counter, so it must be taken out before the test
    // returns.
    SetEventPump(nullptr);
    // One call for the folder entry and one for the file.
    EXPECT_EQ(pumped, 2);
}

TEST_F(ZipReader, CancellingStopsAtOnce)
{
    // The second member is still installed and counted. After that there is no third entry, no
    // "ended" step and no completed status.
    listener.cancelAfter = 2;
    fs::path archive = Write({.members = {{.name = "1.txt", .content = "1"}, {.name = "2.txt", .content = "2"}, {.name = "3.txt", .content = "3"}}});
    EXPECT_FALSE(OpenAndExtract(archive));
    EXPECT_EQ(installed, (Installed{{"1.txt", "1"}, {"2.txt", "2"}}));
    EXPECT_EQ(listener.percents.size(), 2u);
    EXPECT_EQ(listener.steps, "started entry entry ");
    EXPECT_FALSE(Completed());
}

TEST_F(ZipReader, PreservePathChoosesBetweenTheFoldersAndTheFileName)
{
    fs::path archive = Write({.members = {{.name = "a/b/c.txt", .content = "c"}, {.name = "d\\e.txt", .content = "e"}}});
    EXPECT_TRUE(OpenAndExtract(archive, true));
    EXPECT_EQ(folder.Read("program/a/b/c.txt_temp"), "c");
    EXPECT_EQ(folder.Read("program/d/e.txt_temp"), "e");
    EXPECT_EQ(installed, (Installed{{SystemText("a/b/c.txt"), "c"}, {SystemText("d/e.txt"), "e"}}));

    fs::remove_all(program);
    installed.clear();
    EXPECT_TRUE(OpenAndExtract(archive, false));
    EXPECT_EQ(installed, (Installed{{"c.txt", "c"}, {"e.txt", "e"}}));
    EXPECT_TRUE(fs::exists(Temp("c.txt")));
    EXPECT_FALSE(fs::exists(program + "/a"));
}

TEST_F(ZipReader, TheInstallStepCanReportThroughTheReader)
{
    // The install step is given the reader itself, so that its own errors reach the same listener.
    // Raising one does not make Extract fail.
    ZipExtractionClass failing(listener, [](const std::string& FolderPath, const std::string& name, ZipExtractionClass& self) {
        self.RaiseZipError(12, "Can't remove the file " + FolderPath + "/" + name);
    });
    fs::path archive = Write({.members = {{.name = "a.txt", .content = "a"}}});
    EXPECT_TRUE(failing.OpenZip(archive.string()) && failing.Extract(program, true, true));
    EXPECT_EQ(listener.errors, (Errors{{12, "Can't remove the file " + program + "/a.txt"}}));
}

// Names that would put a file outside the program folder, or that end in a folder and so
// would have the program folder or one under it installed over.
class HostileName : public ZipReader, public testing::WithParamInterface<std::string> {};

TEST_P(HostileName, IsNotExtracted)
{
    fs::create_directories(program + "/inside");
    fs::create_directory(folder / "elsewhere");
    ExpectOnlyTheGoodMember(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Names, HostileName,
                         testing::Values("/tmp/evil.txt", "\\evil.txt", "C:evil.txt", "c:\\evil.txt", "../evil.txt",
                                         "..\\..\\evil.txt", "a/../../evil.txt", "a\\..\\..\\evil.txt",
                                         std::string("evil.txt\0/x", 11), "", "inside/", "inside\\.", "."));

// Fields that point past the file or hold negative values make their member unreadable; the
// member after it is still installed.
struct DamagedMember {
    const char* label;
    FixtureMember member;
};

// PrintToStringParamName builds the test names from this output, so labels may hold only letters,
// digits and underscores, and must differ from one another.
std::ostream& operator<<(std::ostream& out, const DamagedMember& test)
{
    return out << test.label;
}

class Damaged : public ZipReader, public testing::WithParamInterface<DamagedMember> {};

TEST_P(Damaged, MemberIsSkipped)
{
    EXPECT_TRUE(OpenAndExtract(Write({.members = {GetParam().member, {.name = "next.txt", .content = "next"}}})));
    EXPECT_EQ(installed, (Installed{{"next.txt", "next"}}));
    EXPECT_FALSE(fs::exists(Temp("bad.txt")));
    EXPECT_TRUE(Completed());
    // A skipped member may go unreported, but if an error is raised it has to be number 5.
    for (const auto& [number, text] : listener.errors)
        EXPECT_EQ(number, 5) << text;
}

const std::string Text(5000, 'x');

// One wrong field for each case. Offset 4 lies inside the file but not on a header, and 1 << 30
// lies far past its end. Three bytes cut the deflate stream short, and a stored size of 0 does not
// match the 5000 bytes expected. The size 0x7FFFFFFF claims 2147483647 bytes for a content of 4.
INSTANTIATE_TEST_SUITE_P(
    Fields, Damaged,
    testing::Values(
        DamagedMember{"NegativeLocalOffset", {.name = "bad.txt", .content = Text, .localHeaderOffset = -30}},
        DamagedMember{"LocalOffsetPastTheEnd", {.name = "bad.txt", .content = Text, .localHeaderOffset = 1 << 30}},
        DamagedMember{"NoLocalSignature", {.name = "bad.txt", .content = Text, .localHeaderOffset = 4}},
        DamagedMember{"NegativeCompressedSize", {.name = "bad.txt", .content = Text, .localCompressedSize = -1}},
        DamagedMember{"CompressedSizePastTheEnd", {.name = "bad.txt", .content = Text, .method = 0, .localCompressedSize = 1 << 30}},
        DamagedMember{"StoredWithNoLocalSize", {.name = "bad.txt", .content = Text, .method = 0, .localCompressedSize = 0}},
        DamagedMember{"ShortDeflateData", {.name = "bad.txt", .content = Text, .localCompressedSize = 3}},
        DamagedMember{"ClaimsTwoGigabytes", {.name = "bad.txt", .content = "tiny", .centralUncompressedSize = 0x7FFFFFFF}},
        DamagedMember{"NegativeUncompressedSize", {.name = "bad.txt", .content = Text, .centralUncompressedSize = -5}}),
    testing::PrintToStringParamName());

TEST_F(ZipReader, AnOutputLongerThanTheCentralSizeIsCut)
{
    std::string content = "0123456789";
    FixtureMember member{.name = "cut.txt", .content = content, .centralUncompressedSize = 4};
    // The checksum covers the first 4 bytes, "0123", as the reader compares it with what it wrote.
    // The default, taken over all 10 bytes, would make the member fail.
    member.localCrc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()), 4));
    EXPECT_TRUE(OpenAndExtract(Write({.members = {member}})));
    EXPECT_EQ(installed, (Installed{{"cut.txt", "0123"}}));
}

TEST_F(ZipReader, ADamagedCentralDirectoryEndsTheExtraction)
{
    struct Case {
        const char* label;
        FixtureArchive archive;
    };
    // In the first case a.txt is read before the wrong signature of the second entry is met. In
    // the other two the directory cannot be reached at all.
    const Case cases[] = {
        {"wrong entry signature", {.members = {{.name = "a.txt", .content = "a"}, {.name = "b.txt", .content = "b", .centralSignature = 0x02014B51}}}},
        {"directory past the end", {.members = {{.name = "a.txt", .content = "a"}}, .centralDirectoryOffset = 1 << 30}},
        {"negative directory offset", {.members = {{.name = "a.txt", .content = "a"}}, .centralDirectoryOffset = -1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // Drops the statuses of the round before, so they cannot affect this one.
        listener.statuses.clear();
        EXPECT_FALSE(OpenAndExtract(Write(test.archive)));
        EXPECT_FALSE(Completed());
    }
    // The map gathers over all three rounds; its one entry comes from the first.
    EXPECT_EQ(installed, (Installed{{"a.txt", "a"}}));
}

TEST_F(ZipReader, AnEndRecordCutShortIsRefused)
{
    std::string bytes = BuildArchive({.members = {{.name = "a.txt", .content = "a"}}}).bytes;
    // Of the 22 bytes 12 remain: the signature, the disk numbers and the two counts. The signature
    // can still be found, but the directory's size and offset are gone.
    bytes.resize(bytes.size() - 10);
    EXPECT_FALSE(OpenAndExtract(folder.Write("package.zip", bytes)));
    EXPECT_FALSE(Completed());
    EXPECT_TRUE(installed.empty());
}

} // namespace
