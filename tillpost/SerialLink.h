#pragma once

#include "tillpost/DeviceLink.h"

#include <cstdint>
#include <functional>
#include <string>

// A COM port: 8 data bits, no parity, one stop bit, raw, no flow control. Reads take only
// what is queued, so they never wait. What is the same on every system is SerialLink.cpp;
// the system's calls are in SerialLinkPosix.cpp (termios) and SerialLinkWin32.cpp (Win32
// communications).
class SerialLink : public DeviceLink {
public:
    // devicePath names the device that stands for a COM port number.
    SerialLink(Clock& clock, std::function<std::string(unsigned port)> devicePath);
    ~SerialLink() override;

    bool Write(const uint8_t* data, size_t length) override;
    bool Read(uint8_t* buffer, size_t capacity, size_t& received) override;
    bool Open() override;
    bool IsOpen() const override;
    bool Close() override;
    bool Purge() override;
    int LongTimeout() const override { return 2000; }
    int ShortTimeout() const override { return 200; }
    bool SetOption(int option, int value) override;

protected:
    void AwaitInput(uint64_t milliseconds) override;

private:
    // Opens the device for the port at the baud rate, 8N1, its queues emptied; false, with
    // the device closed again, when it cannot be opened and set so.
    bool OpenDevice(const std::string& device);
    void CloseDevice();

    // The system's handle of an open device: a descriptor, or a Windows handle.
    static constexpr std::intptr_t Closed = -1;

    std::function<std::string(unsigned port)> devicePath_;
    int port_ = 1;
    int baudRate_ = 9600;
    int waitTxEmpty_ = 0;
    std::intptr_t handle_ = Closed;
    // After a failed opening the handle stays "set", so that SetOption retries the opening.
    bool handleSet_ = false;
};
