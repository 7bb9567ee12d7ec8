#include "SenderFixture.h"

#include "tillpost/ComPorts.h"

#include "platform/SerialDeviceMonitor.h"
#include "platform/SerialPorts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ComPorts, ListsMappedPortsWhoseDeviceIsPresent)
{
    SenderFixture sender(SimulatorTransport::Pty);
    sender.Setting("ports", "COM7", (sender.folder / "unplugged").string());
    std::vector<int> ports = ListComPorts(256, sender.Settings());
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ports.front(), 5);
    EXPECT_EQ(std::count(ports.begin(), ports.end(), 7), 0);
    EXPECT_TRUE(std::all_of(ports.begin(), ports.end(), [](int port) { return port > 0 && port < 256; }));
    std::vector<int> below = ListComPorts(5, sender.Settings());
    EXPECT_EQ(std::count(below.begin(), below.end(), 5), 0);
}

TEST(SerialPorts, PresentDevicesAreDeviceNodes)
{
    std::vector<std::string> devices = PresentSerialDevices();
    if (devices.empty())
        GTEST_SKIP() << "no serial port with hardware behind it on this machine";
    for (const std::string& device : devices)
        EXPECT_TRUE(std::filesystem::is_character_file(device)) << device;
}

TEST(SerialPorts, MonitorReportsNothingWhenNothingChanged)
{
    SerialDeviceMonitor monitor;
    if (monitor.Descriptor() < 0)
        GTEST_SKIP() << "this system gives no notices of devices coming and going";
    EXPECT_FALSE(monitor.TakeChanges());
}

} // namespace
