#include "tillpost/LinkAddress.h"

#include "tillpost/SerialLink.h"
#include "tillpost/TcpLink.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned DefaultBaudRate = 9600;
constexpr unsigned DefaultTcpPort = 5445;
constexpr unsigned long long AllBitsSet = 0xFFFFFFFFull;

bool ScanComForm(const std::string& text, const char* withRate, const char* portOnly, LinkAddress& address)
{
    unsigned port = 0;
    unsigned rate = 0;
    int scanned = std::sscanf(text.c_str(), withRate, &port, &rate);
    if (scanned != 2 && std::sscanf(text.c_str(), portOnly, &port) != 1)
        return false;
    address = LinkAddress{LinkKind::Serial, port, scanned == 2 ? rate : DefaultBaudRate, {}};
    return true;
}

bool IsDecimal(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The leading unsigned decimal number, saturated at 32 bits as the scan of a 32-bit
// number does.
unsigned long long LeadingNumber(const std::string& text)
{
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    return value > AllBitsSet ? AllBitsSet : value;
}

} // namespace

LinkAddress ParseAddress(std::string_view view)
{
    std::string text(view);
    LinkAddress address;
    if (ScanComForm(text, "COM%u:%u", "COM%u", address) || ScanComForm(text, "com%u:%u", "com%u", address))
        return address;
    size_t colon = text.find(':');
    std::string before = text.substr(0, colon);
    unsigned p = 0;
    if (colon != std::string::npos)
        p = static_cast<unsigned>(LeadingNumber(text.substr(colon + 1)) & 0xFFFFF);
    if (IsDecimal(before)) {
        unsigned long long number = LeadingNumber(before);
        if (number != 0 && number != AllBitsSet)
            return LinkAddress{LinkKind::Serial, static_cast<unsigned>(number),
                               colon != std::string::npos ? p : DefaultBaudRate, {}};
    }
    return LinkAddress{LinkKind::Tcp, p != 0 ? p : DefaultTcpPort, 0, before};
}

std::unique_ptr<DeviceLink> CreateLink(std::string_view text, bool openNow, const LinkContext& context)
{
    LinkAddress address = ParseAddress(text);
    std::unique_ptr<DeviceLink> link;
    if (address.kind == LinkKind::Serial) {
        const SenderSettings& settings = context.settings;
        link = std::make_unique<SerialLink>(context.clock,
                                            [settings](unsigned port) { return settings.PortDevice(port); });
        link->SetOption(LinkOptionComPort, static_cast<int>(address.port));
        link->SetOption(LinkOptionBaudRate, static_cast<int>(address.baudRate));
    } else {
        std::optional<uint32_t> host = ResolveHost(address.host);
        if (!host)
            return nullptr;
        link = std::make_unique<TcpLink>(context.clock);
        link->SetOption(LinkOptionTcpAddress, static_cast<int>(*host));
        link->SetOption(LinkOptionTcpPort, static_cast<int>(address.port));
    }
    if (openNow && !link->Open())
        return nullptr;
    return link;
}
