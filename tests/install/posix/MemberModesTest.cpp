#include "install/InstallationRulesFixture.h"

#include "platform/FileOps.h"

namespace fs = std::filesystem;

namespace {

TEST_F(InstallationRulesTest, ModesComeFromTheEntryElseTheOldFileElseTheDefault)
{
    std::ofstream(program / "tool.sh", std::ios::binary) << "old";
    fs::permissions(program / "tool.sh", fs::perms(0750));
    InstallPackage({{"Ventaro.exe", "#!/bin/sh\n", 0755},
                    {"Update_New.exe", "new updater", 04755},
                    {"tool.sh", "new tool"},
                    {"notes.txt", "notes"}});
    EXPECT_EQ(FilePermissions(program / "Ventaro.exe"), 0755u);
    EXPECT_EQ(FilePermissions(program / "Update_New.exe"), 0755u);
    EXPECT_EQ(FilePermissions(program / "tool.sh"), 0750u);
    EXPECT_EQ(FilePermissions(program / "notes.txt"), 0644u);
}

} // namespace
