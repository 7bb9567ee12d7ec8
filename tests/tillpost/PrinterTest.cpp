#include "ExpectedFrames.h"
#include "SenderFixture.h"

#include "support/OrdinaryUser.h"

#include "tillpost/CommandLine.h"
#include "tillpost/Frames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

class PrinterRun : public testing::TestWithParam<SimulatorTransport> {
protected:
    // Every call builds a new Printer, so a second run in the same test knows only what the first
    // one left in the settings or on disk. The default ecr of "0" leaves the serial number to be
    // learned from the probe; another number is used as the serial number itself.
    int Run(SenderFixture& sender, const std::string& content, const std::string& ecr = "0")
    {
        std::filesystem::path file = sender.folder.Write("receipt.txt", content);
        Printer printer(sender.Settings(), display);
        return RunCommandLine(printer, file.string(), ecr, sender.Address());
    }
    RecordingDisplay display;
};

TEST_P(PrinterRun, SendsTheExactFrameOfEveryLineKind)
{
    SenderFixture sender(GetParam());
    ASSERT_EQ(Run(sender, Receipt(EveryLineKind())), 0);
    std::vector<std::string> expected = FramesOfEveryLineKind("\xAA", "123456");
    EXPECT_EQ(sender.ReceiptFrames(), expected);
    EXPECT_EQ(expected[11].size(), 10u);
    EXPECT_TRUE(display.shown.empty());
}

TEST_P(PrinterRun, ProbesFiveTimesThenUsesTheSerialNumberLearned)
{
    SimulatorConfig config;
    config.serialNumber = "000777";
    SenderFixture sender(GetParam(), config);
    ASSERT_EQ(Run(sender, Receipt({})), 0);
    std::vector<std::string> frames = sender.Frames();
    // Five probes and the first receipt frame are the least the checks below index into.
    ASSERT_GE(frames.size(), 6u);
    // 0xAA XOR '?' (0x3F) is 0x95, hence '9' and '5'. All five probes are sent although no fault
    // is set in the simulator.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frames[static_cast<size_t>(i)], "\xAA?95\n");
    EXPECT_EQ(frames[5], Command("\xAA", "000777", "a"));
}

TEST_P(PrinterRun, EcrNumberBecomesTheSixDigitSerialNumber)
{
    SimulatorConfig config;
    config.serialNumber = "000042";
    SenderFixture sender(GetParam(), config);
    ASSERT_EQ(Run(sender, Receipt({}), "42"), 0);
    EXPECT_EQ(sender.ReceiptFrames().front(), Command("\xAA", "000042", "a"));

    // This printer has the number 123456, so a frame addressed to 000042 brings no success. The
    // run ends at that first frame, and no further receipt frame follows it.
    SenderFixture other(GetParam());
    EXPECT_EQ(Run(other, Receipt({}), "42"), GeneralError);
    EXPECT_EQ(other.ReceiptFrames(), std::vector<std::string>{Command("\xAA", "000042", "a")});
}

TEST_P(PrinterRun, DetectionSwitchesAndStoresTheProtocolType)
{
    SimulatorConfig config;
    config.answersType0 = false;
    SenderFixture sender(GetParam(), config);
    ASSERT_EQ(Run(sender, Receipt({})), 0);
    EXPECT_EQ(sender.Settings().ProtocolType(), 1);
    std::vector<std::string> frames = sender.Frames();
    // The first probe still uses type 0 and fails. The next ones start with 0x02, where 0x02 XOR
    // 0x3F is 0x3D, giving '3' and '='.
    EXPECT_EQ(frames[0], "\xAA?95\n");
    EXPECT_EQ(frames[1], "\x02?3=\n");
    EXPECT_EQ(frames[2], "\x02?3=\n");
    EXPECT_EQ(sender.ReceiptFrames().front(), Command("\x02", "123456", "a"));

    // Frames accumulate over both runs, so the old size is the index of the second run's first
    // frame. It starts with 0x02 at once, which a new Printer can know only from the stored type.
    size_t before = sender.Frames().size();
    ASSERT_EQ(Run(sender, Receipt({})), 0);
    EXPECT_EQ(sender.Frames()[before], "\x02?3=\n");
}

struct ProbeCase {
    const char* name;
    std::vector<Fault> faults;
    std::string serialNumber;
    uint8_t status;
    int code;
    std::string learned; // the run's serial number after the probe
};

class ProbeAnswer : public testing::TestWithParam<ProbeCase> {};

// The tests of a probe answer, in their order; the code is returned, never shown.
TEST_P(ProbeAnswer, IsCheckedForStatusLineEndChecksumAndSerialNumber)
{
    const ProbeCase& test = GetParam();
    SimulatorConfig config;
    config.faults = test.faults;
    config.serialNumber = test.serialNumber;
    config.probeStatus = test.status;
    SenderFixture sender(SimulatorTransport::Tcp, config);
    // Error boxes are switched on so that the empty display at the end proves something: with them
    // off it would be empty anyway.
    sender.Setting("error", "show", "1");
    RecordingDisplay display;
    Printer printer(sender.Settings(), display);
    // The link must be open before the probe. ProbeDevice is then called once by itself, without
    // the detection that a full run wraps around it.
    ASSERT_EQ(printer.OpenPrinter(sender.Address()), 0);
    EXPECT_EQ(printer.ProbeDevice(StartByteType0), test.code);
    EXPECT_EQ(printer.SerialNumber(), test.learned);
    EXPECT_TRUE(display.shown.empty());
}

const std::vector<Fault> OnProbes(std::initializer_list<FaultKind> kinds)
{
    std::vector<Fault> faults;
    for (FaultKind kind : kinds)
        faults.push_back({kind, FaultTarget::Probe});
    return faults;
}

// The paired faults fix the order of the tests: a Nack gives 42 even without a line end, and a
// missing line end gives 41 even with a bad checksum, which alone gives 40. "0000x0" is refused
// with 41 and yet learned, so the number is stored before it is judged; a serial number of zero is
// refused as well.
INSTANTIATE_TEST_SUITE_P(
    Answers, ProbeAnswer,
    testing::Values(ProbeCase{"ProbeStatus", {}, "123456", StatusProbeAck, 0, "123456"},
                    ProbeCase{"Ack", {}, "000001", StatusAck, 0, "000001"},
                    ProbeCase{"Nack", OnProbes({FaultKind::Nack}), "123456", StatusProbeAck, 42, "000000"},
                    ProbeCase{"NackBeforeLineEnd", OnProbes({FaultKind::Nack, FaultKind::MissingLf}), "123456",
                              StatusProbeAck, 42, "000000"},
                    ProbeCase{"OtherStatus", OnProbes({FaultKind::BadStatus}), "123456", StatusProbeAck, 41, "000000"},
                    ProbeCase{"LineEndBeforeChecksum", OnProbes({FaultKind::MissingLf, FaultKind::BadChecksum}),
                              "123456", StatusProbeAck, 41, "000000"},
                    ProbeCase{"Checksum", OnProbes({FaultKind::BadChecksum}), "123456", StatusProbeAck, 40, "000000"},
                    ProbeCase{"Garbage", OnProbes({FaultKind::Garbage}), "123456", StatusProbeAck, 41, "000000"},
                    ProbeCase{"SerialZero", {}, "000000", StatusProbeAck, 41, "000000"},
                    ProbeCase{"SerialNotANumber", {}, "0000x0", StatusProbeAck, 41, "0000x0"}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

struct ConversionRun {
    const char* name;
    int type;
    bool oem;
    std::string sent;
};

class ConvertedText : public testing::TestWithParam<ConversionRun> {};

TEST_P(ConvertedText, FollowsTypeAndOemSetting)
{
    const ConversionRun& test = GetParam();
    SimulatorConfig config;
    // The simulator answers one type only, so detection has to settle on the type this row is
    // about.
    config.answersType0 = test.type == 0;
    config.answersType1 = test.type == 1;
    SenderFixture sender(SimulatorTransport::Tcp, config);
    sender.Setting("main", "oem", test.oem ? "1" : "0");
    RecordingDisplay display;
    Printer printer(sender.Settings(), display);
    std::filesystem::path file = sender.folder.Write("receipt.txt", Receipt({"Pab{\xE0\xC1\xA8z"}));
    ASSERT_EQ(RunCommandLine(printer, file.string(), "0", sender.Address()), 0);
    std::string start = test.type == 0 ? "\xAA" : "\x02";
    // Entry 0 is the opening "a" frame, so the text is entry 1. Its seven characters and 15 blanks
    // fill the 22 of a "P" line.
    EXPECT_EQ(sender.ReceiptFrames()[1], Command(start, "123456", "t" + test.sent + std::string(15, ' ')));
}

// With oem on, '{' and 0xA8 become blanks and 0xC1 becomes 0x81 for both types, but 0xE0 becomes
// 0x80 for type 0 and 0xA0 for type 1. Type 0 also turns letters into capitals. With oem off the
// bytes go out unchanged, whatever the type.
INSTANTIATE_TEST_SUITE_P(Tables, ConvertedText,
                         testing::Values(ConversionRun{"Type0Oem", 0, true, "AB \x80\x81 Z"},
                                         ConversionRun{"Type1Oem", 1, true, "ab \xA0\x81 z"},
                                         ConversionRun{"Type0Dos", 0, false, "ab{\xE0\xC1\xA8z"},
                                         ConversionRun{"Type1Dos", 1, false, "ab{\xE0\xC1\xA8z"}),
                         [](const testing::TestParamInfo<ConversionRun>& info) { return info.param.name; });

TEST_P(PrinterRun, CheckNumberFileIsDeletedAtOpeningAndWrittenByTheFinalAnswer)
{
    SimulatorConfig config;
    config.receiptNumber = 4711;
    SenderFixture sender(GetParam(), config);
    std::filesystem::path check = sender.folder / "check.ini";
    sender.Setting("log", "file", check.string());
    sender.folder.Write("check.ini", "[check]\nnumber=old\n");
    ASSERT_EQ(Run(sender, Receipt({})), 0);
    // The number is filled up to five digits, 4711 to "04711", and the lines now end in CR LF,
    // unlike those of the old file.
    EXPECT_EQ(sender.folder.Read("check.ini"), "[check]\r\nnumber=04711\r\n");

    // A run that ends before the final answer leaves no file.
    ASSERT_EQ(Run(sender, "BELUN\nX\n"), ErrorOnLine);
    // The first run's file was still there when this run began, so its absence shows that it was
    // deleted at the start and not just overwritten at the end.
    EXPECT_FALSE(std::filesystem::exists(check));
}

TEST_P(PrinterRun, BadFinalAnswerIsRefusedTwiceAndStillRecorded)
{
    SimulatorConfig config;
    config.faults = {{FaultKind::BadMarker, FaultTarget::Final}, {FaultKind::BadChecksum, FaultTarget::Final}};
    SenderFixture sender(GetParam(), config);
    sender.Setting("log", "file", (sender.folder / "check.ini").string());
    sender.Setting("error", "show", "1");
    // The checksum is tested last, so it decides the code.
    EXPECT_EQ(Run(sender, Receipt({})), ChecksumError);
    std::vector<std::string> frames = sender.ReceiptFrames();
    ASSERT_GE(frames.size(), 2u);
    // Both closing frames are refusals with 0x15, where a good final answer gets 0x06. After the
    // second the sender gives up, but it still records the number from the answer.
    EXPECT_EQ(frames[frames.size() - 1], Sealed("\x15" "123456"));
    EXPECT_EQ(frames[frames.size() - 2], Sealed("\x15" "123456"));
    EXPECT_EQ(sender.folder.Read("check.ini"), "[check]\r\nnumber=00001\r\n");
    // Two refusals lead to one box. It has no error code line because only show is set, not
    // shownum.
    EXPECT_EQ(display.shown, std::vector<std::string>{"Fiscal Printer|CRC error!"});
}

// How a command-line run went.
struct SenderRun {
    int code = -1;
    std::string errors;
    std::vector<std::string> shown;
};

// A command-line run of a receipt by an ordinary user, the folder of the check-number file
// (folder "log" of the sender's) read-only, errors shown.
SenderRun RunWithReadOnlyLogFolder(SenderFixture& sender)
{
    const std::filesystem::path log = sender.folder / "log";
    std::filesystem::create_directories(log);
    sender.Setting("log", "file", (log / "check.ini").string());
    sender.Setting("error", "show", "1");
    const std::filesystem::path receipt = sender.folder.Write("receipt.txt", Receipt({}));
    std::filesystem::permissions(sender.folder.Path(), std::filesystem::perms(0755));
    std::filesystem::permissions(log, std::filesystem::perms(0555));
    RecordingDisplay display;
    Printer printer(sender.Settings(), display);

    SenderRun run;
    testing::internal::CaptureStderr();
    {
        OrdinaryUser user;
        EXPECT_TRUE(user.Ready());
        if (user.Ready())
            run.code = RunCommandLine(printer, receipt.string(), "0", sender.Address());
    }
    run.errors = testing::internal::GetCapturedStderr();
    std::filesystem::permissions(log, std::filesystem::perms::owner_all);
    run.shown = display.shown;
    return run;
}

// A stale file would give the caller the previous receipt's number as this one's.
TEST(CheckNumberFile, ThatCannotBeDeletedEndsTheRunBeforeAnythingIsSent)
{
    SenderFixture sender(SimulatorTransport::Tcp);
    const std::filesystem::path check = sender.folder / "log" / "check.ini";
    sender.folder.Write("log/check.ini", "[check]\r\nnumber=00041\r\n");
    sender.Setting("error", "shownum", "1");

    SenderRun run = RunWithReadOnlyLogFolder(sender);

    EXPECT_EQ(run.code, RuntimeError);
    EXPECT_EQ(run.errors, "tillpost: the check-number file " + check.string() + " cannot be deleted: Permission denied\n");
    EXPECT_EQ(run.shown, std::vector<std::string>{"Fiscal Printer|Runtime error/exception!\r\nError code: 51"});
    EXPECT_TRUE(sender.Frames().empty());
    EXPECT_EQ(sender.folder.Read("log/check.ini"), "[check]\r\nnumber=00041\r\n");
}

// The printer answered: the caller must learn that the receipt was printed all the same.
TEST(CheckNumberFile, ThatCannotBeWrittenAfterTheFinalAnswerEndsTheRunWithItsReason)
{
    SimulatorConfig config;
    config.receiptNumber = 4711;
    SenderFixture sender(SimulatorTransport::Tcp, config);
    const std::filesystem::path check = sender.folder / "log" / "check.ini";

    SenderRun run = RunWithReadOnlyLogFolder(sender);

    EXPECT_EQ(run.code, RuntimeError);
    EXPECT_EQ(run.errors, "tillpost: the receipt was printed, but its number 04711 cannot be written to the "
                          "check-number file " + check.string() + ": Permission denied\n");
    EXPECT_EQ(run.shown, std::vector<std::string>{"Fiscal Printer|Runtime error/exception!"});
    // The printer's answer was sound, and it is told so.
    std::vector<std::string> frames = sender.ReceiptFrames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames.back(), Sealed("\x06" "123456"));
    EXPECT_FALSE(std::filesystem::exists(check));
}

// The run goes on with the type it found; the settings file keeps the old one.
TEST(ProtocolType, ThatCannotBeSavedIsSaidOnceAndTheRunsGoOn)
{
    SimulatorConfig config;
    config.answersType0 = false;
    SenderFixture sender(SimulatorTransport::Tcp, config);
    // Written before the folder is locked, so the file holds a type 0 that detection will
    // contradict.
    sender.Setting("main", "type", "0");
    const std::filesystem::path receipt = sender.folder.Write("receipt.txt", Receipt({}));
    std::filesystem::permissions(sender.folder.Path(), std::filesystem::perms(0555));
    RecordingDisplay display;
    Printer printer(sender.Settings(), display);

    testing::internal::CaptureStderr();
    std::vector<int> codes;
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.Ready());
        // Both runs share one Printer, unlike those of PrinterRun::Run, and the single message
        // expected below covers the two of them.
        for (int run = 0; run < 2; ++run)
            codes.push_back(RunCommandLine(printer, receipt.string(), "0", sender.Address()));
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    std::filesystem::permissions(sender.folder.Path(), std::filesystem::perms::owner_all);

    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    EXPECT_EQ(errors, "tillpost: the detected protocol type 1 cannot be saved in "
                          + sender.Settings().File().string() + "\n");
    // The file still says 0, while the frames show that the run itself went on with type 1.
    EXPECT_EQ(sender.Settings().ProtocolType(), 0);
    std::vector<std::string> frames = sender.ReceiptFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), Command("\x02", "123456", "a"));
}

INSTANTIATE_TEST_SUITE_P(Transports, PrinterRun, testing::Values(SimulatorTransport::Pty, SimulatorTransport::Tcp),
                         [](const testing::TestParamInfo<SimulatorTransport>& info) {
                             return TransportName(info.param);
                         });

// The port keeps its line settings after the run, as the simulator holds it open.
TEST(SerialAddress, BareNumberTakesTheSpeedSettingAndAGivenRateWins)
{
    SenderFixture sender(SimulatorTransport::Pty);
    sender.Setting("main", "speed", "19200");
    std::filesystem::path file = sender.folder.Write("receipt.txt", Receipt({}));
    RecordingDisplay display;
    Printer printer(sender.Settings(), display);
    ASSERT_EQ(RunCommandLine(printer, file.string(), "0", "5"), 0);
    EXPECT_EQ(sender.LineSpeed(), B19200);
    ASSERT_EQ(RunCommandLine(printer, file.string(), "0", "5:9600"), 0);
    EXPECT_EQ(sender.LineSpeed(), B9600);
    ASSERT_EQ(RunCommandLine(printer, file.string(), "0", "com5:115200"), 0);
    EXPECT_EQ(sender.LineSpeed(), B115200);
}

} // namespace
