#include "tillpost/Settings.h"

#include "platform/SerialPorts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// "COMn" is the system's own port: the Linux stand-in of section "ports" is not read.
TEST(ComNames, AreTheSystemsPorts)
{
    TempFolder folder;
    folder.Write("tillpost.ini", "[ports]\nCOM4=C:\\elsewhere\n");
    SenderSettings settings(folder / "tillpost.ini");
    EXPECT_EQ(settings.PortDevice(4), "\\\\.\\COM4");
    EXPECT_EQ(settings.PortDevice(12), "\\\\.\\COM12");
}

// The ports listed are those of the serial ports' registry key, as the system lists them.
TEST(ComNames, PresentPortsAreThoseOfTheSerialCommKey)
{
    std::vector<int> expected;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        char name[256];
        char data[256];
        for (DWORD index = 0;; ++index) {
            DWORD nameLength = sizeof name;
            DWORD dataSize = sizeof data;
            if (RegEnumValueA(key, index, name, &nameLength, nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                              &dataSize) != ERROR_SUCCESS)
                break;
            std::string port(data, strnlen(data, dataSize));
            if (port.rfind("COM", 0) == 0 && port.size() > 3)
                expected.push_back(std::stoi(port.substr(3)));
        }
        RegCloseKey(key);
    }
    TempFolder folder;
    SenderSettings settings(folder / "tillpost.ini");
    EXPECT_EQ(PresentComPorts(256, settings.ComNames()), expected);
}

} // namespace
