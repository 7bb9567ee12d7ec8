#pragma once

// Follows serial devices being added and removed (libudev's monitor of the "tty" subsystem).
// Descriptor() becomes readable when something changed; TakeChanges() drains the notices and
// tells whether a port came or went. Windows has no such object: it tells every top-level
// window with WM_DEVICECHANGE.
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
