#include "install/UpdateRunFixture.h"
#include "install/posix/FileSizeLimit.h"

#include "support/SystemText.h"
#include "support/HeldFiles.h"
#include "support/ScopedVariable.h"

namespace fs = std::filesystem;

namespace {

TEST_F(UpdateRunTest, AFullDiskHalfWayThroughAPackageFailsItsUpdate)
{
    Publish({{"7|d|7-Fixes.upd|x|y", {{"small.txt", "small"}, {"big.bin", std::string(64 * 1024, 'x')}}}});
    ASSERT_FALSE(Start());
    {
        FileSizeLimit full(32 * 1024);
        ASSERT_TRUE(PressUpdate());
    }
    EXPECT_EQ(Read(program / "small.txt"), "small");
    EXPECT_FALSE(fs::exists(program / "big.bin"));
    EXPECT_EQ(Read(program / "localupdate.dat"), "6|d|6-Old.upd|x|y\r\n");
    EXPECT_NE(std::find(view.messages.begin(), view.messages.end(), ExtractionError), view.messages.end());
}

TEST_F(UpdateRunTest, UnsafeMemberNamesWriteNothingOutsideTheProgramFolder)
{
    fs::create_directories(root / "outside");
    fs::create_symlink(root / "outside", program / "link");
    Publish({{"7|d|7-Fixes.upd|x|y",
              {{"../x.txt", "x"}, {"a/../../y.txt", "y"}, {TextOf(root / "abs.txt"), "abs"}, {"link/z.txt", "z"},
               {"fine.txt", "fine"}}}});
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    EXPECT_FALSE(fs::exists(root / "x.txt"));
    EXPECT_FALSE(fs::exists(root / "y.txt"));
    EXPECT_FALSE(fs::exists(root / "abs.txt"));
    EXPECT_TRUE(fs::is_empty(root / "outside"));
    EXPECT_EQ(Read(program / "fine.txt"), "fine");
    // Skipped names are not failures: the update is recorded.
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
}

// Files made unreadable or undeletable by their modes, which the ordinary user must obey.
INSTANTIATE_TEST_SUITE_P(
    Modes, RecordingFaults,
    ::testing::Values(
        RecordingFault{"History", "localupdate.log", true,
                       [](const fs::path& program) {
                           // Unreadable, so that the records already in it cannot be kept.
                           std::ofstream(program / "localupdate.log", std::ios::binary) << "6|old.txt|01.01.2020  10:00:00|1 KB\r\n";
                           fs::permissions(program / "localupdate.log", fs::perms::owner_write);
                       },
                       [](const fs::path& program) { fs::permissions(program / "localupdate.log", fs::perms(0644)); }},
        RecordingFault{"RollbackStore", "tmpRollBack/tmpRollBackIndex.log", true,
                       [](const fs::path& program) {
                           // An older run's store that cannot be taken away.
                           fs::create_directories(program / "tmpRollBack/sub");
                           std::ofstream(program / "tmpRollBack/sub/old.txt", std::ios::binary) << "old";
                           fs::permissions(program / "tmpRollBack/sub", fs::perms(0555));
                       },
                       [](const fs::path& program) { fs::permissions(program / "tmpRollBack/sub", fs::perms(0755)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A registry store where a file in use cannot be left for the next boot.
struct DeferralFault {
    const char* name;
    std::function<fs::path(const fs::path& root)> store;
};

class DeferralFaults : public UpdateRunTest, public ::testing::WithParamInterface<DeferralFault> {};

TEST_P(DeferralFaults, LeaveTheUpdateToBeOfferedAgainWithoutItsTempFile)
{
    std::ofstream(program / "held.dll", std::ios::binary) << "old held";
    Publish({{"7|d|7-Fixes.upd|x|y", {{"a.txt", "a7"}, {"held.dll", "new held"}}}});
    ScopedVariable store{"VENTARO_REGISTRY_DIR", GetParam().store(root.Path()).string()};
    ASSERT_FALSE(Start());
    HoldFileInUse(program / "held.dll");
    testing::internal::CaptureStderr();
    std::optional<ProcessStopped> stopped = PressUpdateAsOrdinaryUser();
    std::string errors = testing::internal::GetCapturedStderr();
    ReleaseHeldFiles();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->exitCode, 0);
    std::string line = "Can't leave the file " + TextOf(program / "held.dll") + " for the next boot";
    std::vector<std::string> debugLines = DebugLines();
    EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), line), debugLines.end());
    EXPECT_NE(errors.find("update.exe: " + line + " ("), std::string::npos) << errors;
    EXPECT_EQ(Read(program / "localupdate.dat"), "6|d|6-Old.upd|x|y\r\n");
    EXPECT_FALSE(fs::exists(program / "localupdate.log"));
    EXPECT_FALSE(fs::exists(program / "held.dll_temp"));
    EXPECT_EQ(Read(program / "held.dll"), "old held");
    EXPECT_FALSE(Shown(RestartQuestion));
    EXPECT_FALSE(Shown(CompleteBox));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, DeferralFaults,
    ::testing::Values(DeferralFault{"Missing",
                                    [](const fs::path& root) {
                                        // Its folder cannot be made: a file stands where it would be.
                                        std::ofstream(root / "not a folder", std::ios::binary) << "";
                                        return root / "not a folder/registry";
                                    }},
                      DeferralFault{"ReadOnly",
                                    [](const fs::path& root) {
                                        fs::create_directories(root / "read-only");
                                        fs::permissions(root / "read-only", fs::perms(0555));
                                        return root / "read-only";
                                    }},
                      DeferralFault{"WithoutRunOnceKey",
                                    [](const fs::path& root) {
                                        fs::create_directories(root / "bare");
                                        std::ofstream(root / "bare/HKEY_LOCAL_MACHINE.reg", std::ios::binary)
                                            << "REGEDIT4\r\n\r\n"
                                               "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager]\r\n\r\n";
                                        return root / "bare";
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
