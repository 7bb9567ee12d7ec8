#include "platform/SerialPorts.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <cstdlib>

std::string ComPortDevice(unsigned port, const ComNameTable&)
{
    return "\\\\.\\COM" + std::to_string(port);
}

// The serial port drivers list their ports there, each as a value whose data is its COM name.
std::vector<std::string> PresentSerialDevices()
{
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD nameLength = ARRAYSIZE(valueName);
        wchar_t data[256];
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        LONG result = RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        // The data need not end with its NUL.
        std::wstring name(data, dataSize / sizeof(wchar_t));
        names.push_back(TextOfWide(name.substr(0, name.find(L'\0'))));
    }
    RegCloseKey(key);
    return names;
}

std::vector<int> PresentComPorts(int capacity, const ComNameTable&)
{
    std::vector<int> ports;
    for (const std::string& name : PresentSerialDevices()) {
        if (name.size() <= 3 || name.compare(0, 3, "COM") != 0)
            continue;
        long port = std::strtol(name.c_str() + 3, nullptr, 10);
        if (port < capacity)
            ports.push_back(static_cast<int>(port));
    }
    return ports;
}
