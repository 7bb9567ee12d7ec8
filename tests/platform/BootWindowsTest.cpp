#include "platform/BootMoves.h"
#include "platform/BootRegistration.h"
#include "platform/Process.h"
#include "platform/RegistryEditor.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

// These tests run in a Wine prefix of their own, which they restart (wineboot -r): nothing
// left for the boot is carried out where other tests run.

namespace {

namespace fs = std::filesystem;

bool Pending(const PendingFileOperation& operation)
{
    std::vector<PendingFileOperation> pending = ReadPendingFileOperations();
    return std::find(pending.begin(), pending.end(), operation) != pending.end();
}

TEST(BootWindowsTest, AReplacementIsOneMoveOverTheTargetAsTheSystemKeepsIt)
{
    TempFolder folder;
    const std::string source = folder.Write("a.dll_temp", "new").string();
    const std::string target = folder.Write("a.dll", "old").string();
    ASSERT_TRUE(ScheduleReplaceAtBoot(source, target));
    EXPECT_TRUE(Pending({source, target}));
    EXPECT_FALSE(Pending({target, ""}));
}

TEST(BootWindowsTest, TheRestartCarriesOutADelayedMoveAndARunOnceRegistration)
{
    TempFolder folder;
    const std::string source = folder.Write("grid.ocx_temp", "new").string();
    const std::string target = folder.Write("grid.ocx", "old").string();
    const fs::path component = folder / "tools.dll";
    fs::copy_file(REGISTERING_COMPONENT, component);
    ScopedVariable mark("VENTARO_TEST_MARK", (folder / "marks").string());

    ASSERT_TRUE(ScheduleReplaceAtBoot(source, target));
    ASSERT_EQ(ScheduleRegistrationAtBoot(component.string(), "VentaroUpdate1"), std::nullopt);

    // What Windows does at its next start, Wine's boot does on a restart of the prefix.
    ASSERT_EQ(RunToEnd({"wineboot.exe", "-r"}), 0);

    EXPECT_EQ(folder.Read("grid.ocx"), "new");
    EXPECT_FALSE(fs::exists(source));
    EXPECT_FALSE(Pending({source, target}));
    std::string marks = folder.Read("marks");
    EXPECT_EQ(std::count(marks.begin(), marks.end(), '\n'), 1) << marks;
    RegistryEditor registry;
    ASSERT_TRUE(registry.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnceKey));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(registry.ReadRegistryValue("VentaroUpdate1", false)));
}

} // namespace
