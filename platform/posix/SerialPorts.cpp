#include "platform/SerialPorts.h"

#include <libudev.h>

#include <cstring>

namespace {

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

SerialDeviceMonitor::SerialDeviceMonitor()
{
    udev_ = udev_new();
    if (!udev_)
        return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ && (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
                     udev_monitor_enable_receiving(monitor_) < 0)) {
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
    }
}

SerialDeviceMonitor::~SerialDeviceMonitor()
{
    udev_monitor_unref(monitor_);
    udev_unref(udev_);
}

int SerialDeviceMonitor::Descriptor() const
{
    return monitor_ ? udev_monitor_get_fd(monitor_) : -1;
}

bool SerialDeviceMonitor::TakeChanges()
{
    bool changed = false;
    if (!monitor_)
        return changed;
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        if (action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0))
            changed = true;
        udev_device_unref(device);
    }
    return changed;
}
