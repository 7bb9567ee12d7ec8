#include "tillpost/ComPorts.h"

#include "platform/SerialPorts.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

namespace {

constexpr std::string_view UartPrefix = "/dev/ttyS";

bool IsDevice(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_character_file(path, ignored);
}

} // namespace

std::vector<int> ListComPorts(int capacity, const SenderSettings& settings)
{
    std::vector<int> ports;
    for (int port = 1; port < capacity; ++port) {
        std::string mapped = settings.MappedPort(static_cast<unsigned>(port));
        if (!mapped.empty() && IsDevice(mapped))
            ports.push_back(port);
    }
    for (const std::string& device : PresentSerialDevices()) {
        if (!device.starts_with(UartPrefix))
            continue;
        int index = 0;
        std::string_view number = std::string_view(device).substr(UartPrefix.size());
        std::from_chars(number.data(), number.data() + number.size(), index);
        int port = index + 1;
        if (port < capacity && settings.MappedPort(static_cast<unsigned>(port)).empty() &&
            std::find(ports.begin(), ports.end(), port) == ports.end())
            ports.push_back(port);
    }
    return ports;
}
