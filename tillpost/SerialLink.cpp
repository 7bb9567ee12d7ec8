#include "tillpost/SerialLink.h"

#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace {

struct BaudRate {
    int rate;
    speed_t speed;
};

constexpr std::array<BaudRate, 11> BaudRates{{{110, B110},
                                              {300, B300},
                                              {600, B600},
                                              {1200, B1200},
                                              {2400, B2400},
                                              {4800, B4800},
                                              {9600, B9600},
                                              {19200, B19200},
                                              {38400, B38400},
                                              {57600, B57600},
                                              {115200, B115200}}};

// Raw 8N1 without flow control; the receiver on, incoming modem lines ignored.
void SetLine(int handle, speed_t speed)
{
    termios line{};
    if (tcgetattr(handle, &line) != 0)
        return;
    cfmakeraw(&line);
    line.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
    line.c_cflag |= CS8 | CREAD | CLOCAL;
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    cfsetispeed(&line, speed);
    cfsetospeed(&line, speed);
    tcsetattr(handle, TCSANOW, &line);
    // DTR and RTS are held off, their control disabled along with the flow control; a
    // device without modem lines refuses this, which changes nothing.
    int modemLines = TIOCM_DTR | TIOCM_RTS;
    ioctl(handle, TIOCMBIC, &modemLines);
}

} // namespace

std::optional<speed_t> LineSpeedOf(int rate)
{
    for (const BaudRate& entry : BaudRates)
        if (entry.rate == rate)
            return entry.speed;
    return std::nullopt;
}

int BaudRateOf(speed_t speed)
{
    for (const BaudRate& entry : BaudRates)
        if (entry.speed == speed)
            return entry.rate;
    return 0;
}

SerialLink::SerialLink(Clock& clock, std::function<std::string(unsigned port)> devicePath)
    : DeviceLink(LinkKind::Serial, clock), devicePath_(std::move(devicePath))
{
}

SerialLink::~SerialLink()
{
    Close();
}

bool SerialLink::Open()
{
    Close();
    std::string device = devicePath_(static_cast<unsigned>(port_) & 0xFFFF);
    std::optional<speed_t> speed = LineSpeedOf(baudRate_);
    if (!speed)
        return false;
    handleSet_ = true;
    // Not blocking on the modem lines while opening; writes block afterwards, so they
    // hand over every byte.
    handle_ = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle_ < 0)
        return false;
    if (!isatty(handle_) || ioctl(handle_, TIOCEXCL) != 0) {
        Close();
        handleSet_ = true;
        return false;
    }
    fcntl(handle_, F_SETFL, fcntl(handle_, F_GETFL) & ~O_NONBLOCK);
    SetLine(handle_, *speed);
    tcflush(handle_, TCIOFLUSH);
    return true;
}

bool SerialLink::IsOpen() const
{
    return handle_ >= 0;
}

bool SerialLink::Close()
{
    if (handle_ >= 0) {
        // Others may open the port again once it is free.
        ioctl(handle_, TIOCNXCL);
        close(handle_);
    }
    handle_ = -1;
    handleSet_ = false;
    return true;
}

bool SerialLink::Write(const uint8_t* data, size_t length)
{
    if (handle_ < 0 || !WriteAll(handle_, data, length))
        return false;
    if (waitTxEmpty_)
        tcdrain(handle_);
    return true;
}

bool SerialLink::Read(uint8_t* buffer, size_t capacity, size_t& received)
{
    return ReadQueuedBytes(handle_, buffer, capacity, received);
}

bool SerialLink::Purge()
{
    if (handle_ < 0)
        return false;
    return tcflush(handle_, TCIOFLUSH) == 0;
}

bool SerialLink::SetOption(int option, int value)
{
    switch (option) {
    case LinkOptionComPort:
        port_ = value;
        break;
    case LinkOptionBaudRate:
        baudRate_ = value;
        break;
    case LinkOptionWaitTxEmpty:
        waitTxEmpty_ = value;
        break;
    default:
        return true;
    }
    return handleSet_ ? Open() : true;
}
