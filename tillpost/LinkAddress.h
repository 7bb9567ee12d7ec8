#pragma once

#include "tillpost/DeviceLink.h"
#include "tillpost/Settings.h"

#include <memory>
#include <string>
#include <string_view>

// What an address text names: a COM port with its baud rate, or a host with its TCP port.
struct LinkAddress {
    LinkKind kind = LinkKind::Serial;
    unsigned port = 0;
    unsigned baudRate = 0;
    std::string host;
};

LinkAddress ParseAddress(std::string_view text);

// What a new link needs besides its address: the COM port mapping and the clock.
struct LinkContext {
    const SenderSettings& settings;
    Clock& clock;
};

// A new, closed link for the address, or none when the host does not resolve. With openNow
// the link is also opened, and none is returned when that fails.
std::unique_ptr<DeviceLink> CreateLink(std::string_view text, bool openNow, const LinkContext& context);
