#include "tillpost/SerialLink.h"

#include "platform/QueuedInput.h"
#include "platform/WriteAll.h"
#include "tillpost/TermiosSpeeds.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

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

bool SerialLink::OpenDevice(const std::string& device)
{
    // Not blocking on the modem lines while opening; writes block afterwards, so they
    // hand over every byte.
    int handle = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return false;
    handle_ = handle;
    if (!isatty(handle) || ioctl(handle, TIOCEXCL) != 0) {
        CloseDevice();
        handle_ = Closed;
        return false;
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    SetLine(handle, *LineSpeedOf(baudRate_));
    tcflush(handle, TCIOFLUSH);
    return true;
}

void SerialLink::CloseDevice()
{
    int handle = static_cast<int>(handle_);
    // Others may open the port again once it is free.
    ioctl(handle, TIOCNXCL);
    close(handle);
}

bool SerialLink::Write(const uint8_t* data, size_t length)
{
    int handle = static_cast<int>(handle_);
    if (handle_ == Closed || !WriteAll(handle, data, length))
        return false;
    if (waitTxEmpty_)
        tcdrain(handle);
    return true;
}

bool SerialLink::Read(uint8_t* buffer, size_t capacity, size_t& received)
{
    return ReadQueuedBytes(static_cast<int>(handle_), buffer, capacity, received);
}

bool SerialLink::Purge()
{
    if (handle_ == Closed)
        return false;
    return tcflush(static_cast<int>(handle_), TCIOFLUSH) == 0;
}

void SerialLink::AwaitInput(uint64_t milliseconds)
{
    WaitForInput(static_cast<int>(handle_), milliseconds);
}
