#include "ExtractionRecorder.h"
#include "ZipFixture.h"

namespace {

namespace fs = std::filesystem;

using Modes = std::map<std::string, std::optional<unsigned>>;
using Installed = std::map<std::string, std::string>;

// Made on Windows: the entry says FAT host and carries only the archive attribute.
const char* const WindowsStyleWriter = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    entry = zipfile.ZipInfo("run.sh")
    entry.create_system = 0
    entry.external_attr = 0x20
    archive.writestr(entry, open("run.sh").read())
)";

struct ModeCase {
    const char* label;
    std::vector<std::string> command; // run in source/; "ARCHIVE" stands for the archive
    Installed installed;
    Modes modes;
};

std::ostream& operator<<(std::ostream& out, const ModeCase& test)
{
    return out << test.label;
}

class ModeFromRealTool : public ExtractionTest, public testing::WithParamInterface<ModeCase> {
protected:
    void WriteSource()
    {
        for (auto [name, mode] : {std::pair{"run.sh", 0755}, {"secret.txt", 0600}, {"setid.sh", 06755}}) {
            fs::path file = folder.Write(fs::path("source") / name, name);
            fs::permissions(file, fs::perms(mode));
        }
        fs::create_symlink("secret.txt", folder / "source/link.txt");
    }
};

TEST_P(ModeFromRealTool, IsPassedOnAsPermissionBitsOnly)
{
    WriteSource();
    fs::path archive = folder / "package.zip";
    ASSERT_EQ(RunArchiver(GetParam().command, archive), 0) << folder.Read("tool.err");

    EXPECT_TRUE(OpenAndExtract(archive));
    EXPECT_TRUE(listener.errors.empty());
    EXPECT_EQ(installed, GetParam().installed);
    EXPECT_EQ(modes, GetParam().modes);
    EXPECT_EQ(reader.CurrentMemberMode(), std::nullopt);
    for (const auto& entry : fs::recursive_directory_iterator(program))
        EXPECT_TRUE(entry.is_regular_file() && !entry.is_symlink()) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Makers, ModeFromRealTool,
    testing::Values(
        ModeCase{"ZipKeepsModesWithoutSetIdBits",
                 {"zip", "-q", "ARCHIVE", "run.sh", "secret.txt", "setid.sh"},
                 {{"run.sh", "run.sh"}, {"secret.txt", "secret.txt"}, {"setid.sh", "setid.sh"}},
                 {{"run.sh", 0755}, {"secret.txt", 0600}, {"setid.sh", 0755}}},
        // The entry holds the link's target as its bytes; it becomes a plain file of that text.
        ModeCase{"ZipStoresALinkAsALink", {"zip", "-q", "-y", "ARCHIVE", "link.txt"}, {{"link.txt", "secret.txt"}}, {{"link.txt", std::nullopt}}},
        ModeCase{"PythonFromFiles",
                 {"python3", "-c", "import sys, zipfile; zipfile.ZipFile(sys.argv[1], 'w').write('run.sh')", "ARCHIVE"},
                 {{"run.sh", "run.sh"}},
                 {{"run.sh", 0755}}},
        ModeCase{"PythonWithoutUnixAttributes", {"python3", "-c", WindowsStyleWriter, "ARCHIVE"}, {{"run.sh", "run.sh"}}, {{"run.sh", std::nullopt}}}),
    testing::PrintToStringParamName());

// What only a hand-made entry carries.
struct AttributeCase {
    const char* label;
    uint16_t versionMadeBy;
    uint32_t mode; // the high 16 bits of the external attributes
    std::optional<unsigned> expected;
};

std::ostream& operator<<(std::ostream& out, const AttributeCase& test)
{
    return out << test.label;
}

class ModeFromAttributes : public ExtractionTest, public testing::WithParamInterface<AttributeCase> {};

TEST_P(ModeFromAttributes, IsPassedOnOnlyForAPlainFileFromAUnixHost)
{
    FixtureMember member{.name = "member.bin", .content = "bytes", .versionMadeBy = GetParam().versionMadeBy,
                         .externalAttributes = GetParam().mode << 16 | 0x20};
    EXPECT_TRUE(OpenAndExtract(folder.Write("package.zip", BuildArchive({.members = {member}}).bytes)));
    EXPECT_EQ(installed, (Installed{{"member.bin", "bytes"}}));
    EXPECT_EQ(modes, (Modes{{"member.bin", GetParam().expected}}));
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, ModeFromAttributes,
    testing::Values(AttributeCase{"PlainFile", 0x031E, 0100750, 0750},
                    AttributeCase{"StickyAndSetIdBitsDropped", 0x0314, 0107777, 0777},
                    AttributeCase{"NoFileType", 0x0314, 0640, 0640},
                    AttributeCase{"AllZero", 0x0314, 0, std::nullopt},
                    AttributeCase{"SymbolicLink", 0x0314, 0120777, std::nullopt},
                    AttributeCase{"Device", 0x0314, 0020666, std::nullopt},
                    AttributeCase{"Folder", 0x0314, 0040755, std::nullopt},
                    AttributeCase{"FatHost", 0x0014, 0100755, std::nullopt},
                    AttributeCase{"NtfsHost", 0x0A14, 0100755, std::nullopt}),
    testing::PrintToStringParamName());

} // namespace
