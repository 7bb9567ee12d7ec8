#include "install/posix/FileSizeLimit.h"
#include "install/RecordingListener.h"
#include "install/ZipFixture.h"

#include "update/install/ZipExtractionClass.h"

#include "support/SystemText.h"
#include "support/OrdinaryUser.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <set>

namespace {

namespace fs = std::filesystem;

using Errors = std::vector<std::pair<int32_t, std::string>>;

// The disk refuses one member's file half way through a package: the reader names the file
// and the reason, leaves nothing of it, and still installs the members after it.
class MemberWriteFailure : public testing::Test {
protected:
    fs::path Package(const std::vector<FixtureMember>& members)
    {
        return folder.Write("package.zip", BuildArchive({.members = members}).bytes);
    }

    bool Extract(const fs::path& archive) { return reader.OpenZip(archive.string()) && reader.Extract(program, true, true); }

    std::string Temp(const std::string& name) const { return program + "/" + name + "_temp"; }

    void ExpectRefused(const std::string& name, int error)
    {
        EXPECT_EQ(listener.errors, (Errors{{14, "Can't write the file " + Temp(name) + ": " + std::strerror(error)}}));
        EXPECT_EQ(installed, (std::set<std::string>{"first.txt", "after.txt"}));
        EXPECT_FALSE(fs::exists(Temp(name)));
        EXPECT_EQ(folder.Read("program/after.txt_temp"), "after");
        EXPECT_EQ(listener.statuses.back(), "Extraction Complete");
    }

    TempFolder folder;
    std::string program = TextOf(folder / "program");
    RecordingListener listener;
    std::set<std::string> installed;
    std::function<void(const std::string&)> afterInstall = [](const std::string&) {};
    ZipExtractionClass reader{listener, [this](const std::string&, const std::string& name, ZipExtractionClass&) {
                                  installed.insert(name);
                                  afterInstall(name);
                              }};
};

TEST_F(MemberWriteFailure, AFullDiskIsReportedForTheMemberThatDidNotFit)
{
    fs::path archive = Package({{.name = "first.txt", .content = "first"},
                                {.name = "big.bin", .content = std::string(256 * 1024, 'b')},
                                {.name = "after.txt", .content = "after"}});
    bool extracted = false;
    {
        FileSizeLimit limit(64 * 1024);
        extracted = Extract(archive);
    }
    EXPECT_TRUE(extracted);
    ExpectRefused("big.bin", EFBIG);
}

TEST_F(MemberWriteFailure, AFolderMadeReadOnlyHalfWayIsReported)
{
    fs::create_directories(program + "/locked");
    afterInstall = [this](const std::string& name) {
        if (name == "first.txt")
            fs::permissions(program + "/locked", fs::perms(0555));
    };
    fs::path archive = Package({{.name = "first.txt", .content = "first"},
                                {.name = "locked/held.txt", .content = "held"},
                                {.name = "after.txt", .content = "after"}});
    OrdinaryUser::HandOver(folder.Path());
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ready());
        EXPECT_TRUE(Extract(archive));
    }
    fs::permissions(program + "/locked", fs::perms(0755));
    ExpectRefused("locked/held.txt", EACCES);
}

} // namespace
