#include "platform/SerialPorts.h"

#include <libudev.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

constexpr std::string_view UartPrefix = "/dev/ttyS";

bool IsDevice(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_character_file(path, ignored);
}

// The 8250 driver registers its ports whether or not a UART is there; "type" 0 means none.
bool HasHardware(udev_device* device)
{
    const char* name = udev_device_get_sysname(device);
    if (!udev_device_get_parent(device))
        return false;
    if (name && std::strncmp(name, "ttyS", 4) == 0) {
        const char* type = udev_device_get_sysattr_value(device, "type");
        return type && std::strcmp(type, "0") != 0;
    }
    return true;
}

} // namespace

std::vector<std::string> PresentSerialDevices()
{
    std::vector<std::string> devices;
    udev* context = udev_new();
    if (!context)
        return devices;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    if (enumerate && udev_enumerate_add_match_subsystem(enumerate, "tty") >= 0 &&
        udev_enumerate_scan_devices(enumerate) >= 0) {
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
        {
            udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!device)
                continue;
            const char* node = udev_device_get_devnode(device);
            if (node && HasHardware(device))
                devices.emplace_back(node);
            udev_device_unref(device);
        }
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    return devices;
}

std::string ComPortDevice(unsigned port, const ComNameTable& table)
{
    std::string mapped = table(port);
    if (!mapped.empty())
        return mapped;
    return std::string(UartPrefix) + std::to_string(static_cast<long>(port) - 1);
}

std::vector<int> PresentComPorts(int capacity, const ComNameTable& table)
{
    std::vector<int> ports;
    for (int port = 1; port < capacity; ++port) {
        std::string mapped = table(static_cast<unsigned>(port));
        if (!mapped.empty() && IsDevice(mapped))
            ports.push_back(port);
    }
    for (const std::string& device : PresentSerialDevices()) {
        if (!device.starts_with(UartPrefix))
            continue;
        int index = 0;
        std::string_view number = std::string_view(device).substr(UartPrefix.size());
        std::from_chars(number.data(), number.data() + number.size(), index);
        int port = index + 1;
        if (port < capacity && table(static_cast<unsigned>(port)).empty() &&
            std::find(ports.begin(), ports.end(), port) == ports.end())
            ports.push_back(port);
    }
    return ports;
}
