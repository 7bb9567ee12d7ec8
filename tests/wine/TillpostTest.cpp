// tillpost.exe under Wine, sending to the printer simulator of this system: over TCP on
// loopback, and over a COM port that Wine maps to the simulator's pseudo-terminal.

#include "WinePrefix.h"

#include "tests/tillpost/ExpectedFrames.h"
#include "tests/tillpost/SenderFixture.h"

#include <gtest/gtest.h>

namespace {

// A simulated printer and tillpost.exe copied beside the fixture's settings file, with the
// DLL it needs; the printer's pseudo-terminal is COM5.
class WineSender {
public:
    explicit WineSender(SimulatorTransport transport, SimulatorConfig config = {}) : sender(transport, std::move(config))
    {
        EXPECT_TRUE(Prefix().Ready());
        for (const char* file : {"tillpost.exe", "libwinpthread-1.dll"})
            std::filesystem::copy_file(std::filesystem::path(WINDOWS_BIN) / file, sender.folder / file);
        if (transport == SimulatorTransport::Pty) {
            EXPECT_TRUE(Prefix().MapComPort(5, sender.SlavePath()));
            // The Linux stand-in for COM names must play no part: Wine's mapping is the port.
            sender.Setting("ports", "COM5", (sender.folder / "elsewhere").string());
        }
    }
    ~WineSender() { Prefix().EndServer(); }
    WineSender(const WineSender&) = delete;
    WineSender& operator=(const WineSender&) = delete;

    CapturedRun Send(const std::vector<std::string>& arguments)
    {
        CapturedRun run = Prefix().Run(sender.folder / "tillpost.exe", arguments, sender.folder.Path());
        EXPECT_TRUE(run.exitCode) << "the program did not start or did not end in time";
        return run;
    }
    // The command file, named as the program names it.
    std::string Receipt(const std::vector<std::string>& body)
    {
        return WindowsPathOf(sender.folder.Write("receipt.txt", ::Receipt(body)));
    }

    SenderFixture sender;
};

SimulatorConfig OnlyType1()
{
    SimulatorConfig config;
    config.answersType0 = false;
    return config;
}

class Program : public testing::TestWithParam<SimulatorTransport> {};

TEST_P(Program, SendsAReceiptWithItsFramesAndTheCheckNumber)
{
    WineSender wine(GetParam(), OnlyType1());
    wine.sender.Setting("log", "file", WindowsPathOf(wine.sender.folder / "check.ini"));
    CapturedRun outcome = wine.Send({wine.Receipt(EveryLineKind()), "0", wine.sender.Address()});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(wine.sender.folder.Read("check.ini"), "[check]\r\nnumber=00001\r\n");
    // The printer answers only to the other start byte: the type found went into the settings.
    EXPECT_EQ(wine.sender.Settings().ProtocolType(), 1);
    EXPECT_EQ(wine.sender.ReceiptFrames(), FramesOfEveryLineKind("\x02", "123456"));
}

TEST_P(Program, ShowsErrorsOnStandardErrorAndEndsWithTheirCode)
{
    WineSender wine(GetParam());
    wine.sender.Setting("error", "show", "1");
    wine.sender.Setting("error", "caption", "Casa 1");
    CapturedRun outcome = wine.Send({wine.Receipt({}), "1234567", wine.sender.Address()});
    EXPECT_EQ(outcome.exitCode, 12);
    // The standard error stream of a Windows program is in text mode: its lines end in CR LF.
    // No desktop is given, so the message box that follows cannot open.
    EXPECT_EQ(outcome.errors, "Casa 1: Invalid serial number!\r\n");

    CapturedRun missing = wine.Send({WindowsPathOf(wine.sender.folder / "none.txt"), "0", wine.sender.Address()});
    EXPECT_EQ(missing.exitCode, 30);
}

// Without the three arguments the settings dialog opens; where no window can be made (Wine
// without an X display) the program fails as it does on Linux without a desktop, so that a
// caller that got the arguments wrong does not take the receipt as printed.
TEST(ProgramArguments, OtherCountsWithoutWindowsFail)
{
    WineSender wine(SimulatorTransport::Tcp);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"a", "0"}, {"a", "0", wine.sender.Address(), "more"}}) {
        CapturedRun outcome = wine.Send(arguments);
        EXPECT_EQ(outcome.exitCode, 51);
        // One CR LF a line: the help's own line ends are not made CR CR LF by the text stream.
        EXPECT_EQ(outcome.errors, "tillpost: the settings dialog needs a desktop.\r\n"
                                  "Syntax: tillwin <filename> <ecr#> <comport>[:speed]\r\n"
                                  "ecr# is the serial number of the ECR (use 0 for any)\r\n"
                                  "Ex: tillwin myfile.txt 0 2\r\n"
                                  "(send myfile.txt to any ecr connected on COM2)\r\n");
    }
    EXPECT_TRUE(wine.sender.Frames().empty());
}

INSTANTIATE_TEST_SUITE_P(Transports, Program, testing::Values(SimulatorTransport::Pty, SimulatorTransport::Tcp),
                         [](const testing::TestParamInfo<SimulatorTransport>& info) {
                             return TransportName(info.param);
                         });

// The port keeps its line settings after the run, as the simulator holds it open.
TEST(ComPort, TakesTheBaudRateOfTheSettingOrTheAddress)
{
    WineSender wine(SimulatorTransport::Pty);
    wine.sender.Setting("main", "speed", "19200");
    std::string file = wine.Receipt({});
    EXPECT_EQ(wine.Send({file, "0", "5"}).exitCode, 0);
    EXPECT_EQ(wine.sender.LineSpeed(), B19200);
    EXPECT_EQ(wine.Send({file, "0", "com5:115200"}).exitCode, 0);
    EXPECT_EQ(wine.sender.LineSpeed(), B115200);
}

TEST(ComPort, WaitsForTheTransmitQueueToEmptyWhenTheSettingsSaySo)
{
    WineSender wine(SimulatorTransport::Pty);
    wine.sender.Setting("main", "usehardware", "1");
    EXPECT_EQ(wine.Send({wine.Receipt(EveryLineKind()), "0", "COM5"}).exitCode, 0);
    EXPECT_EQ(wine.sender.ReceiptFrames(), FramesOfEveryLineKind("\xAA", "123456"));
}

TEST(ComPort, ThatNothingMapsCannotBeOpened)
{
    WineSender wine(SimulatorTransport::Pty);
    EXPECT_EQ(wine.Send({wine.Receipt({}), "0", "COM9"}).exitCode, 22);
}

TEST(TcpPrinter, ThatHangsUpEndsInATimeout)
{
    SimulatorConfig config;
    config.faults = {{FaultKind::Close, FaultTarget::Command, 2}};
    WineSender wine(SimulatorTransport::Tcp, config);
    EXPECT_EQ(wine.Send({wine.Receipt({"PSOME TEXT HERE"}), "0", wine.sender.Address()}).exitCode, 23);
}

} // namespace
