#include "platform/TrustedPath.h"

#include "support/TempFolder.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Folder {
    const char* path;
    unsigned mode;
};

struct Scene {
    const char* name;
    // Made in this order below a private test folder, with exactly these modes.
    std::vector<Folder> folders;
    const char* file;
    unsigned fileMode;
    const char* checked;
    // The component the refusal names; none when the path is trusted.
    const char* culprit;
};

class TrustedPathTest : public testing::TestWithParam<Scene> {
protected:
    void Make(const Scene& scene)
    {
        for (const Folder& made : scene.folders) {
            fs::create_directory(folder / made.path);
            fs::permissions(folder / made.path, fs::perms(made.mode));
        }
        if (scene.file) {
            folder.Write(scene.file, "content");
            fs::permissions(folder / scene.file, fs::perms(scene.fileMode));
        }
    }

    TempFolder folder;
};

TEST_P(TrustedPathTest, JudgesEveryComponentFromTheRootDown)
{
    const Scene& scene = GetParam();
    Make(scene);

    PathTrust trust = TrustOfPath(folder / scene.checked);

    EXPECT_EQ(trust.trusted, scene.culprit == nullptr) << trust.reason;
    if (scene.culprit)
        EXPECT_EQ(trust.reason.rfind((folder / scene.culprit).string() + " can be written by", 0), 0u)
            << trust.reason;
    else
        EXPECT_EQ(trust.reason, "");
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, TrustedPathTest,
    testing::Values(
        Scene{"AFileInAPrivateFolder", {}, "a.so", 0644, "a.so", nullptr},
        Scene{"AMissingFileByItsFolder", {}, nullptr, 0, "new.so", nullptr},
        Scene{"MissingFoldersByTheNearestOne", {}, nullptr, 0, "new/sub/a.so", nullptr},
        Scene{"AStickyFolderAboveAPrivateOne", {{"shared", 01777}, {"shared/own", 0700}}, "shared/own/a.so", 0644,
              "shared/own/a.so", nullptr},
        Scene{"AFolderOthersMayWrite", {{"open", 0777}}, "open/a.so", 0644, "open/a.so", "open"},
        Scene{"AFolderItsGroupMayWrite", {{"team", 0775}}, "team/a.so", 0644, "team/a.so", "team"},
        Scene{"AnOpenFolderFarAbove", {{"open", 0777}, {"open/deep", 0755}}, "open/deep/a.so", 0644,
              "open/deep/a.so", "open"},
        Scene{"AMissingFileInAStickyFolder", {{"shared", 01777}}, nullptr, 0, "shared/a.so", "shared"},
        Scene{"MissingFoldersBelowAnOpenOne", {{"open", 0777}}, nullptr, 0, "open/new/a.so", "open"},
        Scene{"AFileOthersMayWrite", {}, "a.so", 0646, "a.so", "a.so"},
        Scene{"AFileItsGroupMayWrite", {}, "a.so", 0664, "a.so", "a.so"},
        Scene{"AStickyFolderChecked", {{"shared", 01777}}, nullptr, 0, "shared", "shared"},
        Scene{"ThroughAnOpenFolderAndBack", {{"open", 0777}, {"own", 0700}}, "own/a.so", 0644, "open/../own/a.so",
              "open"}),
    [](const testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

TEST(TrustedPath, ASymbolicLinkAnywhereIsRefused)
{
    // Even one of ours to a private folder: the path then means the link's target.
    TempFolder folder;
    fs::path file = folder.Write("real/a.so", "content");
    fs::create_directory_symlink(folder / "real", folder / "alias");
    fs::create_symlink(file, folder / "a.so");

    for (const fs::path& linked : {folder / "alias" / "a.so", folder / "alias" / "new.so", folder / "a.so"}) {
        PathTrust trust = TrustOfPath(linked);
        EXPECT_FALSE(trust.trusted) << linked;
        EXPECT_NE(trust.reason.find(" is a symbolic link"), std::string::npos) << trust.reason;
    }
    EXPECT_TRUE(TrustOfPath(file).trusted);
}

TEST(TrustedPath, AComponentOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give files to another user";
    TempFolder folder;
    const uid_t nobody = 65534;
    fs::create_directory(folder / "theirs");
    fs::path inTheirs = folder.Write("theirs/a.so", "content");
    fs::create_directory(folder / "shared");
    fs::permissions(folder / "shared", fs::perms(01777));
    fs::path theirFile = folder.Write("shared/a.so", "content");
    ASSERT_EQ(chown((folder / "theirs").c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(theirFile.c_str(), nobody, nobody), 0);

    for (const auto& [checked, culprit] : {std::pair{inTheirs, folder / "theirs"}, std::pair{theirFile, theirFile}}) {
        PathTrust trust = TrustOfPath(checked);
        EXPECT_FALSE(trust.trusted) << checked;
        EXPECT_EQ(trust.reason, culprit.string() + " belongs to user 65534");
    }
}

class GroupTrustTest : public TrustedPathTest {};

// The same scenes judged for a program with its group's rights only: what the group may
// write is trusted, what others may write is not.
TEST_P(GroupTrustTest, JudgesEveryComponentFromTheRootDown)
{
    const Scene& scene = GetParam();
    Make(scene);

    PathTrust trust = TrustOfPathForGroup(folder / scene.checked, {});

    EXPECT_EQ(trust.trusted, scene.culprit == nullptr) << trust.reason;
    if (scene.culprit) {
        EXPECT_EQ(trust.reason, (folder / scene.culprit).string() + " can be written by users outside group "
                                    + std::to_string(getegid()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, GroupTrustTest,
    testing::Values(
        Scene{"AFolderItsGroupMayWrite", {{"team", 02775}}, "team/a.so", 0644, "team/a.so", nullptr},
        Scene{"AFileItsGroupMayWrite", {{"team", 02775}}, "team/a.so", 0664, "team/a.so", nullptr},
        Scene{"AMissingFileInAFolderOfTheGroup", {{"team", 02775}}, nullptr, 0, "team/new.so", nullptr},
        Scene{"AStickyFolderAboveOneOfTheGroup", {{"shared", 01777}, {"shared/team", 0770}}, "shared/team/a.so", 0664,
              "shared/team/a.so", nullptr},
        Scene{"AFolderOthersMayWrite", {{"open", 0777}}, "open/a.so", 0644, "open/a.so", "open"},
        Scene{"AnOpenFolderFarAbove", {{"open", 0777}, {"open/team", 0775}}, "open/team/a.so", 0664, "open/team/a.so",
              "open"},
        Scene{"AFileOthersMayWrite", {}, "a.so", 0666, "a.so", "a.so"},
        Scene{"AMissingFileInAStickyFolder", {{"shared", 01777}}, nullptr, 0, "shared/a.so", "shared"}),
    [](const testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

TEST(TrustedPathForGroup, ALinkIsFollowedOnlyIntoTheFoldersGiven)
{
    TempFolder folder;
    const fs::path till = folder / "till";
    fs::path file = folder.Write("till/real/a.so", "content");
    folder.Write("outside/b.so", "content");
    fs::create_directory(folder / "open");
    folder.Write("open/c.so", "content");
    fs::permissions(folder / "open", fs::perms(0777));
    fs::create_directory_symlink(till / "real", till / "alias");
    fs::create_symlink(folder / "outside/b.so", till / "b.so");
    fs::create_directory_symlink(folder / "open", till / "open");

    EXPECT_TRUE(TrustOfPathForGroup(till / "alias/a.so", {till}).trusted);
    EXPECT_TRUE(TrustOfPathForGroup(till / "alias/new.so", {till}).trusted);
    PathTrust out = TrustOfPathForGroup(till / "b.so", {till});
    EXPECT_EQ(out.reason, (till / "b.so").string() + " is a symbolic link to " + (folder / "outside/b.so").string()
                              + ", outside " + till.string());
    // Where a link leads is judged too.
    PathTrust open = TrustOfPathForGroup(till / "open/c.so", {till, folder / "open"});
    EXPECT_FALSE(open.trusted);
    EXPECT_EQ(open.reason.rfind((folder / "open").string() + " can be written by users outside group", 0), 0u)
        << open.reason;
    EXPECT_FALSE(TrustOfPathForGroup(till / "alias/a.so", {}).trusted);
}

TEST(TrustedPathForGroup, AnotherGroupOrAUserOutsideTheGroupIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give files to another user and group";
    TempFolder folder;
    const uid_t nobody = 65534; // of group 65534 only
    const gid_t other = getegid() == 1 ? 2 : 1;
    fs::create_directory(folder / "theirs");
    fs::permissions(folder / "theirs", fs::perms(02775));
    fs::path inTheirs = folder.Write("theirs/a.so", "content");
    fs::path theirFile = folder.Write("b.so", "content");
    ASSERT_EQ(chown((folder / "theirs").c_str(), 0, other), 0);
    ASSERT_EQ(chown(theirFile.c_str(), nobody, nobody), 0);

    EXPECT_EQ(TrustOfPathForGroup(inTheirs, {}).reason, (folder / "theirs").string() + " can be written by users outside group "
                                                            + std::to_string(getegid()));
    EXPECT_EQ(TrustOfPathForGroup(theirFile, {}).reason,
              theirFile.string() + " belongs to user 65534, who is not of group " + std::to_string(getegid()));
}

TEST(TrustedPath, TheRootAndAnEmptyPath)
{
    EXPECT_TRUE(TrustOfPath("/").trusted);
    EXPECT_FALSE(TrustOfPath("").trusted);
}

} // namespace
