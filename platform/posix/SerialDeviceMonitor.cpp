#include "platform/SerialDeviceMonitor.h"

#include <libudev.h>

#include <cstring>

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
