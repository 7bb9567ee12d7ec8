#include "tillpost/SerialLink.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace {

constexpr DWORD QueueSize = 1024;

HANDLE DeviceOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// Binary, no parity checking, no flow control of any kind, DTR and RTS disabled, no error
// character, NULs kept, no abort on errors; 8N1 at the rate.
void SetLine(HANDLE device, int baudRate)
{
    DCB line{};
    line.DCBlength = sizeof line;
    GetCommState(device, &line);
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDtrControl = DTR_CONTROL_DISABLE;
    line.fDsrSensitivity = FALSE;
    line.fTXContinueOnXoff = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE;
    line.fRtsControl = RTS_CONTROL_DISABLE;
    line.fAbortOnError = FALSE;
    line.BaudRate = static_cast<DWORD>(baudRate);
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    // A driver that refuses some of it still carries bytes; nothing to be done about it here.
    SetCommState(device, &line);
}

// Reads return at once with what is queued (they ask for no more anyway); writes have no
// time limit, so that settings another program left on the port change neither.
void SetTimeouts(HANDLE device)
{
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    SetCommTimeouts(device, &timeouts);
}

// Clears a line error, which would otherwise stop every transfer, and tells what is queued.
std::optional<COMSTAT> ClearLineError(HANDLE device)
{
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(device, &errors, &status))
        return std::nullopt;
    return status;
}

} // namespace

bool SerialLink::OpenDevice(const std::string& device)
{
    HANDLE opened = CreateFileW(WideOfText(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    handle_ = reinterpret_cast<std::intptr_t>(opened);
    SetupComm(opened, QueueSize, QueueSize);
    SetLine(opened, baudRate_);
    SetTimeouts(opened);
    SetCommMask(opened, EV_TXEMPTY);
    PurgeComm(opened, PURGE_TXCLEAR | PURGE_RXCLEAR);
    return true;
}

void SerialLink::CloseDevice()
{
    CloseHandle(DeviceOf(handle_));
}

bool SerialLink::Write(const uint8_t* data, size_t length)
{
    if (handle_ == Closed)
        return false;
    HANDLE device = DeviceOf(handle_);
    ClearLineError(device);
    if (waitTxEmpty_) // forgets a notice of an earlier write
        SetCommMask(device, EV_TXEMPTY);
    while (length > 0) {
        DWORD written = 0;
        if (!WriteFile(device, data, static_cast<DWORD>(std::min<size_t>(length, MAXDWORD)), &written, nullptr) ||
            written == 0)
            return false;
        data += written;
        length -= written;
    }
    if (waitTxEmpty_) {
        DWORD events = 0;
        WaitCommEvent(device, &events, nullptr);
    } else {
        FlushFileBuffers(device);
    }
    return true;
}

bool SerialLink::Read(uint8_t* buffer, size_t capacity, size_t& received)
{
    received = 0;
    if (handle_ == Closed)
        return false;
    HANDLE device = DeviceOf(handle_);
    std::optional<COMSTAT> status = ClearLineError(device);
    if (!status)
        return false;
    if (status->cbInQue == 0)
        return true;
    DWORD count = 0;
    if (!ReadFile(device, buffer, static_cast<DWORD>(std::min<size_t>(capacity, status->cbInQue)), &count, nullptr))
        return false;
    received = count;
    return true;
}

bool SerialLink::Purge()
{
    if (handle_ == Closed)
        return false;
    return PurgeComm(DeviceOf(handle_), PURGE_TXCLEAR | PURGE_RXCLEAR) != 0;
}

// The driver is asked only for what it holds already; waiting for more would need
// overlapped reads on the device. Exact reads poll with their pause instead.
void SerialLink::AwaitInput(uint64_t)
{
}
