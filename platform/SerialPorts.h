#pragma once

#include <string>
#include <vector>

// Serial devices present on this machine: device nodes of serial ports that have hardware
// behind them (a UART that answered, a USB or modem adapter), in the order the system
// lists them.
std::vector<std::string> PresentSerialDevices();

// Follows serial devices being added and removed. Descriptor() becomes readable when
// something changed; TakeChanges() drains the notices and tells whether a port came or went.
class SerialDeviceMonitor {
public:
    SerialDeviceMonitor();
    ~SerialDeviceMonitor();
    SerialDeviceMonitor(const SerialDeviceMonitor&) = delete;
    SerialDeviceMonitor& operator=(const SerialDeviceMonitor&) = delete;

    // -1 when the system offers no device notices.
    int Descriptor() const;
    bool TakeChanges();

private:
    struct udev* udev_ = nullptr;
    struct udev_monitor* monitor_ = nullptr;
};
