#include "tillpost/SerialLink.h"

#include "tillpost/BaudRates.h"

#include <utility>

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
    // A rate the line cannot take fails before the device is touched.
    if (!IsAcceptedBaudRate(baudRate_))
        return false;
    handleSet_ = true;
    return OpenDevice(device);
}

bool SerialLink::IsOpen() const
{
    return handle_ != Closed;
}

bool SerialLink::Close()
{
    if (handle_ != Closed)
        CloseDevice();
    handle_ = Closed;
    handleSet_ = false;
    return true;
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
