#include "tillpost/LinkAddress.h"
#include "tillpost/SerialLink.h"
#include "tillpost/TcpLink.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// 127.0.0.1 in network byte order, as links hold addresses.
uint32_t Loopback()
{
    const uint8_t bytes[] = {127, 0, 0, 1};
    uint32_t address = 0;
    std::memcpy(&address, bytes, sizeof address);
    return address;
}

struct AddressCase {
    const char* name;
    const char* text;
    LinkKind kind;
    unsigned port;
    // A real expectation in serial rows, even when it is 0 as for "2:"; in TCP rows it is not
    // compared, just as host is not in serial rows.
    unsigned baudRate;
    const char* host;
};

class Address : public testing::TestWithParam<AddressCase> {};

TEST_P(Address, NamesTheLink)
{
    const AddressCase& test = GetParam();
    LinkAddress address = ParseAddress(test.text);
    EXPECT_EQ(address.kind, test.kind);
    EXPECT_EQ(address.port, test.port);
    if (test.kind == LinkKind::Serial)
        EXPECT_EQ(address.baudRate, test.baudRate);
    else
        EXPECT_EQ(address.host, test.host);
}

// Only "COM" and "com" count as prefixes, so "Com3" is a host. A bare number is a port unless it
// is 0, 4294967295 or too big for 32 bits. TCP ports keep their low 20 bits: 1048677 - 1048576 =
// 101. A port of 0 gives 5445, as a missing one does.
INSTANTIATE_TEST_SUITE_P(
    Forms, Address,
    testing::Values(AddressCase{"ComName", "COM3", LinkKind::Serial, 3, 9600, ""},
                    AddressCase{"ComNameWithRate", "COM3:19200", LinkKind::Serial, 3, 19200, ""},
                    AddressCase{"LowerCase", "com3:19200", LinkKind::Serial, 3, 19200, ""},
                    AddressCase{"LowerCaseNoRate", "com3", LinkKind::Serial, 3, 9600, ""},
                    AddressCase{"ComRateNotANumber", "COM3:fast", LinkKind::Serial, 3, 9600, ""},
                    AddressCase{"CapitalisedIsAHost", "Com3:9600", LinkKind::Tcp, 9600, 0, "Com3"},
                    AddressCase{"BareNumberWithRate", "3:9600", LinkKind::Serial, 3, 9600, ""},
                    AddressCase{"BareNumberWithSetting", "2:19200", LinkKind::Serial, 2, 19200, ""},
                    AddressCase{"BareNumberColonOnly", "2:", LinkKind::Serial, 2, 0, ""},
                    AddressCase{"BareNumberAlone", "7", LinkKind::Serial, 7, 9600, ""},
                    AddressCase{"ZeroIsAHost", "0:9600", LinkKind::Tcp, 9600, 0, "0"},
                    AddressCase{"AllBitsIsAHost", "4294967295:1", LinkKind::Tcp, 1, 0, "4294967295"},
                    AddressCase{"TooBigIsAHost", "99999999999:1", LinkKind::Tcp, 1, 0, "99999999999"},
                    AddressCase{"HostAndPort", "10.0.0.5:5000", LinkKind::Tcp, 5000, 0, "10.0.0.5"},
                    AddressCase{"HostWithoutPort", "printer", LinkKind::Tcp, 5445, 0, "printer"},
                    AddressCase{"PortCutTo20Bits", "host:1048677", LinkKind::Tcp, 101, 0, "host"},
                    AddressCase{"PortZero", "host:0", LinkKind::Tcp, 5445, 0, "host"}),
    [](const testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

TEST(ResolveHost, TakesDottedAddressesAndLocalNames)
{
    EXPECT_EQ(ResolveHost("127.0.0.1"), Loopback());
    EXPECT_EQ(ResolveHost("localhost"), Loopback());
    EXPECT_FALSE(ResolveHost(""));
}

TEST(CreateLink, BuildsTheLinkOfTheAddress)
{
    TempFolder folder;
    SenderSettings settings(folder / "tillpost.ini");
    LinkContext context{settings, CurrentClock()};

    std::unique_ptr<DeviceLink> tcp = CreateLink("localhost:6001", false, context);
    ASSERT_TRUE(tcp);
    EXPECT_EQ(tcp->Kind(), LinkKind::Tcp);
    int value = 0;
    tcp->GetOption(LinkOptionTcpPort, value);
    EXPECT_EQ(value, 6001);
    tcp->GetOption(LinkOptionTcpAddress, value);
    EXPECT_EQ(static_cast<uint32_t>(value), Loopback());
    EXPECT_FALSE(tcp->IsOpen());

    std::unique_ptr<DeviceLink> serial = CreateLink("COM3:19200", false, context);
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->Kind(), LinkKind::Serial);
    EXPECT_EQ(serial->LongTimeout(), 2000);
    EXPECT_EQ(serial->ShortTimeout(), 200);
    EXPECT_EQ(tcp->LongTimeout(), 10000);
    EXPECT_EQ(tcp->ShortTimeout(), 1000);
}

TEST(CreateLink, OpenNowGivesNothingWhenTheDeviceIsMissing)
{
    TempFolder folder;
    folder.Write("tillpost.ini", "[ports]\nCOM4=" + (folder / "missing").string() + "\n");
    SenderSettings settings(folder / "tillpost.ini");
    EXPECT_FALSE(CreateLink("COM4", true, LinkContext{settings, CurrentClock()}));
}

} // namespace
