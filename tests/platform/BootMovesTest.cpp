#include "platform/BootMoves.h"

#include "platform/RegistryStore.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Operations = std::vector<PendingFileOperation>;

const std::string SessionManager = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";

class BootMovesTest : public testing::Test {
protected:
    TempFolder folder;
    ScopedVariable store{"VENTARO_REGISTRY_DIR", folder.Path().string()};
};

TEST_F(BootMovesTest, AReplacementIsTheTargetsDeletionThenTheMove)
{
    ASSERT_TRUE(ScheduleReplaceAtBoot("/prog/a.dll_temp", "/sys/a.dll"));
    ASSERT_TRUE(ScheduleReplaceAtBoot("/prog/Ventaro.exe_temp", "/prog/Ventaro.exe"));

    EXPECT_EQ(ReadPendingFileOperations(), (Operations{{"/sys/a.dll", ""},
                                                       {"/prog/a.dll_temp", "/sys/a.dll"},
                                                       {"/prog/Ventaro.exe", ""},
                                                       {"/prog/Ventaro.exe_temp", "/prog/Ventaro.exe"}}));
    std::optional<RegistryValue> stored =
        ReadRegistry(RegistryRoot::LocalMachine).file.Value(SessionManager, "PendingFileRenameOperations");
    const char expected[] = "/sys/a.dll\0\0/prog/a.dll_temp\0/sys/a.dll\0/prog/Ventaro.exe\0\0"
                            "/prog/Ventaro.exe_temp\0/prog/Ventaro.exe\0";
    EXPECT_EQ(stored, (RegistryValue{RegMultiSz, std::string(expected, sizeof expected)}));
}

TEST_F(BootMovesTest, OperationsAlreadyPendingStayFirst)
{
    folder.Write("HKEY_LOCAL_MACHINE.reg",
                 "REGEDIT4\r\n\r\n[" + SessionManager + "]\r\n"
                 "\"PendingFileRenameOperations\"=hex(7):2f,6f,6c,64,00,00,00\r\n"
                 "\"Other\"=\"kept\"\r\n");
    ASSERT_TRUE(ScheduleReplaceAtBoot("/new_temp", "/new"));
    EXPECT_EQ(ReadPendingFileOperations(), (Operations{{"/old", ""}, {"/new", ""}, {"/new_temp", "/new"}}));
    EXPECT_NE(folder.Read("HKEY_LOCAL_MACHINE.reg").find("\"Other\"=\"kept\""), std::string::npos);
}

TEST_F(BootMovesTest, RemovingLeavesWhatWasAddedMeanwhileAndThenTheValueGoes)
{
    ASSERT_TRUE(ScheduleReplaceAtBoot("/a_temp", "/a"));
    Operations done = ReadPendingFileOperations();
    ASSERT_TRUE(ScheduleReplaceAtBoot("/b_temp", "/b"));

    ASSERT_TRUE(RemovePendingFileOperations(done));
    EXPECT_EQ(ReadPendingFileOperations(), (Operations{{"/b", ""}, {"/b_temp", "/b"}}));

    ASSERT_TRUE(RemovePendingFileOperations(ReadPendingFileOperations()));
    EXPECT_FALSE(ReadRegistry(RegistryRoot::LocalMachine).file.Value(SessionManager, "PendingFileRenameOperations"));
}

TEST_F(BootMovesTest, AMalformedListNeverTurnsIntoADeletion)
{
    folder.Write("HKEY_LOCAL_MACHINE.reg",
                 "REGEDIT4\r\n\r\n[" + SessionManager + "]\r\n"
                 // "/a", "/b" and a lone "/c" without its target or the final NUL.
                 "\"PendingFileRenameOperations\"=hex(7):2f,61,00,2f,62,00,2f,63\r\n");
    EXPECT_EQ(ReadPendingFileOperations(), (Operations{{"/a", "/b"}}));
}

} // namespace
