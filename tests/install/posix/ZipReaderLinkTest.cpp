#include "install/ZipReaderFixture.h"

namespace fs = std::filesystem;

namespace {

// Another user of the program folder may put a link where a package was fetched to, to
// have this user install what only this user may read.
TEST_F(ZipReader, APackageThatIsALinkIsNotRead)
{
    fs::path elsewhere = folder.Write("private/secret.zip", BuildArchive({.members = {{.name = "a.txt", .content = "a"}}}).bytes);
    fs::path package = folder / "package.zip";
    fs::create_symlink(elsewhere, package);
    EXPECT_FALSE(reader.OpenZip(package.string()));
    EXPECT_EQ(listener.errors, (Errors{{2, "The file " + package.string() + " is not a Zip file"}}));
    EXPECT_TRUE(installed.empty());
}

TEST_F(ZipReader, AnExistingTemporaryFileIsReplacedNotWrittenThrough)
{
    folder.Write("outside.txt", "untouched");
    fs::create_directories(program);
    fs::create_symlink(folder / "outside.txt", Temp("a.txt"));
    folder.Write("program/b.txt_temp", "an older and longer content");
    fs::path archive = Write({.members = {{.name = "a.txt", .content = "new a"}, {.name = "b.txt", .content = "new b"}}});
    EXPECT_TRUE(OpenAndExtract(archive));
    EXPECT_EQ(installed, (Installed{{"a.txt", "new a"}, {"b.txt", "new b"}}));
    EXPECT_EQ(folder.Read("outside.txt"), "untouched");
    EXPECT_FALSE(fs::is_symlink(Temp("a.txt")));
}

TEST_F(ZipReader, ALinkThatStaysInsideTheFolderIsFollowed)
{
    fs::create_directories(program + "/inside");
    fs::create_directory_symlink(program + "/inside", program + "/inner");
    EXPECT_TRUE(OpenAndExtract(Write({.members = {{.name = "inner/a.txt", .content = "a"}}})));
    EXPECT_EQ(folder.Read("program/inside/a.txt_temp"), "a");
}

// Names that lead out of the program folder through a link in it.
class HostileLinkName : public ZipReader, public testing::WithParamInterface<std::string> {};

TEST_P(HostileLinkName, IsNotExtracted)
{
    fs::create_directories(program + "/inside");
    fs::create_directory(folder / "elsewhere");
    fs::create_directory_symlink(folder / "elsewhere", program + "/link");
    fs::create_directory_symlink(program + "/inside", program + "/inner");
    ExpectOnlyTheGoodMember(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Names, HostileLinkName, testing::Values("link/evil.txt", "link\\sub\\evil.txt"));

} // namespace
