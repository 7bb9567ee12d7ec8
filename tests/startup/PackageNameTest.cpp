#include "update/startup/PackageName.h"

#include <gtest/gtest.h>

namespace {

TEST(PackageNameTest, OnlyPlainNamesOfNoneOfTheUpdatersFiles)
{
    for (const char* name : {"12-Fixes.upd", "Update 3.upd", "a..b.upd", "ventaro-2.zip"})
        EXPECT_TRUE(IsPlainPackageName(name, "Ventaro.exe")) << name;
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd", "x\ny", "tab\there", "App.ini",
                             "index.dat", "localupdate.dat", "LocalUpdate.Log", "update.exe", "Update_New.exe",
                             "updatever.dat", "update_new.zip", "UpdateDebugger.log", "localupdate.bak", "ventaro.exe",
                             "7.upd.partial", "7.upd.PARTIAL.validator", ".partial", "updaterun.journal",
                             "index.timestamp", "tmpRollBack", "TMPROLLBACK.new", "tmpRollBack.added",
                             "CheckInternet.txt", "tillpost", "Tillpost.ini"})
        EXPECT_FALSE(IsPlainPackageName(name, "Ventaro.exe")) << name;
    EXPECT_FALSE(IsPlainPackageName("Till.exe", "Till.exe"));
}

TEST(PackageNameTest, NumberIsTheTextBeforeTheFirstDash)
{
    EXPECT_EQ(PackageNumber("15-Update.upd"), 15);
    EXPECT_EQ(PackageNumber("15.upd"), 15);
    EXPECT_EQ(PackageNumber("Update-12.upd"), 0);
    EXPECT_EQ(PackageNumber("-12.upd"), 0);
    EXPECT_EQ(PackageNumber("Fix.upd"), 0);
}

TEST(PackageNameTest, ShownWithoutItsExtensionAndEncodedInUrls)
{
    EXPECT_EQ(ShownPackageName("12-Fixes.upd"), "12-Fixes");
    EXPECT_EQ(ShownPackageName("12-Fixes.UPD"), "12-Fixes");
    EXPECT_EQ(ShownPackageName("a.upd.upd"), "a");
    EXPECT_EQ(ShownPackageName("a.update"), "aate");
    EXPECT_EQ(PercentEncoded("12-Fixes.upd"), "12-Fixes.upd");
    EXPECT_EQ(PercentEncoded("Update 3#?.upd"), "Update%203%23%3F.upd");
    EXPECT_EQ(PercentEncoded("\xC8"), "%C8");
}

} // namespace
