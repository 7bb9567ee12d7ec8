#pragma once

#include "platform/QueuedInput.h"
#include "tillpost/DeviceLink.h"

#include <termios.h>

#include <functional>
#include <optional>
#include <string>

// The line speed of a baud rate a serial link accepts (110 to 115200), or nothing.
std::optional<speed_t> LineSpeedOf(int rate);

// The baud rate of a line speed, or 0 for one that is not among them.
int BaudRateOf(speed_t speed);

// A COM port: 8 data bits, no parity, one stop bit, raw, no flow control. Reads take only
// what is queued, so they never wait.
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
    void AwaitInput(uint64_t milliseconds) override { WaitForInput(handle_, milliseconds); }

private:
    std::function<std::string(unsigned port)> devicePath_;
    int port_ = 1;
    int baudRate_ = 9600;
    int waitTxEmpty_ = 0;
    // The line is always 8N1; the kernel sizes the driver's queues itself.
    // -1 when closed; after a failed opening it stays "set" so SetOption retries the opening.
    int handle_ = -1;
    bool handleSet_ = false;
};
