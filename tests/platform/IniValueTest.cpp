/*
 * Checks ReadIniValue and WriteIniValue by comparing values and whole file contents in a temporary
 * folder. Names are found in any case, a missing key or file reads as an empty text, and writing
 * leaves the other bytes alone.
 */
#include "platform/IniValue.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(IniValue, FindsTheKeyWhateverItsCase)
{
    TempFolder folder;
    auto file = folder.Write("App.ini", "[Update]\r\nadresaupdate=http://h/VentaroUpdate\r\n");
    EXPECT_EQ(ReadIniValue("Update", "AdresaUpdate", file), "http://h/VentaroUpdate");
    EXPECT_EQ(ReadIniValue("Update", "Log", file), "");
    EXPECT_EQ(ReadIniValue("Update", "Log", folder / "missing.ini"), "");
}

TEST(IniValue, CutsLongValuesTo749Characters)
{
    TempFolder folder;
    std::string value(800, 'v');
    // Index 748 is the 749th character, so finding L at the end proves that the cut keeps the
    // first 749.
    value[748] = 'L';
    auto file = folder.Write("App.ini", "[Update]\r\nAdresaUpdate=" + value + "\r\n");
    std::string read = ReadIniValue("Update", "AdresaUpdate", file);
    EXPECT_EQ(read.size(), 749u);
    EXPECT_EQ(read.back(), 'L');
}

TEST(IniValue, WritesKeysInCapitals)
{
    TempFolder folder;
    auto file = folder / "App.ini";
    ASSERT_TRUE(WriteIniValue("Application Name", "AppNameUpdate", "Ventaro.exe", file));
    ASSERT_TRUE(WriteIniValue("Update", "AdresaUpdate", "http://h/VentaroUpdate", file));
    ASSERT_TRUE(WriteIniValue("Update", "EroareInternet", "1", file));
    // Only the keys are put in capitals; section names and values stay as given. The third write
    // joins the existing [Update] section instead of opening another.
    EXPECT_EQ(folder.Read("App.ini"), "[Application Name]\r\nAPPNAMEUPDATE=Ventaro.exe\r\n"
                                      "[Update]\r\nADRESAUPDATE=http://h/VentaroUpdate\r\nEROAREINTERNET=1\r\n");
    EXPECT_EQ(ReadIniValue("update", "adresaupdate", file), "http://h/VentaroUpdate");
}

TEST(IniValue, ReplacesAValueLeavingTheRestByteForByte)
{
    TempFolder folder;
    const std::string head = "; comment \t\r\n[Application Name]\nAppNameUpdate = Other.exe\r\n";
    const std::string tail = "\r\n[Update]\r\nLog=1\r\n  odd line without equals\r\n";
    auto file = folder.Write("App.ini", head + "[Update]\r\nAdresaUpdate=   \r\n" + tail);
    ASSERT_TRUE(WriteIniValue("UPDATE", "adresaupdate", "C:/src", file));
    // The key that is already there keeps its spelling, and the three blanks of its old value are
    // gone.
    EXPECT_EQ(folder.Read("App.ini"), head + "[Update]\r\nAdresaUpdate=C:/src\r\n" + tail);
}

} // namespace
