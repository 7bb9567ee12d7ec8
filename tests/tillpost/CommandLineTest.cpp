/*
 * Runs the whole command line path against a simulated printer and checks the exit code together
 * with the message shown. A case names the file content, the printer number and the faults the
 * simulator plays, and is repeated for its transports with a new fixture and display. The
 * remaining tests cover addresses that cannot be opened and the completion of an address with a
 * baud rate.
 */
#include "SenderFixture.h"

#include "tillpost/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Transports = std::vector<SimulatorTransport>;
const Transports Both{SimulatorTransport::Pty, SimulatorTransport::Tcp};
// Time-outs of 10 seconds over TCP are left to the serial line's 2 seconds.
const Transports PtyOnly{SimulatorTransport::Pty};

// One run and its outcome. The message is the text before the error code line and stays empty for
// code 0, where nothing may be shown.
struct ExitCase {
    const char* name;
    std::string content;
    std::string ecr;
    std::vector<Fault> faults;
    int code;
    std::string message;
    Transports transports = Both;
};

const std::string Valid = Receipt({"PSOME TEXT HERE"});

class ExitCode : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitCode, EndsTheRunWithTheErrorCode)
{
    const ExitCase& test = GetParam();
    for (SimulatorTransport transport : test.transports) {
        // Names the transport in a failure, since both run within the same test.
        SCOPED_TRACE(TransportName(transport));
        SimulatorConfig config;
        config.faults = test.faults;
        SenderFixture sender(transport, config);
        // Nothing is shown by default. With both settings on, the display gets the message and the
        // number.
        sender.Setting("error", "show", "1");
        sender.Setting("error", "shownum", "1");
        // The marker stands for a path that is not written; other content, even when malformed,
        // becomes a real file.
        std::filesystem::path file = test.content == "<missing>" ? sender.folder / "missing.txt"
                                                                 : sender.folder.Write("receipt.txt", test.content);
        RecordingDisplay display;
        Printer printer(sender.Settings(), display);
        EXPECT_EQ(RunCommandLine(printer, file.string(), test.ecr, sender.Address()), test.code);
        // The whole list is compared, so a second message or one after a success fails too. Code
        // 30 expects the single entry "Fiscal Printer|File not found!" followed by a line with
        // "Error code: 30".
        std::vector<std::string> shown;
        if (test.code != 0)
            shown.push_back("Fiscal Printer|" + test.message + "\r\nError code: " + std::to_string(test.code));
        EXPECT_EQ(display.shown, shown);
    }
}

// In LineNumberSkipsBlankLines the lines count as BELUN 1, P1 2, P2 3 and the faulty +1 4, with
// the three blanks left out. LateAnswer holds its answer back for 2300 ms, just past the serial
// line's 2 seconds. An empty printer number is accepted like 0, while seven digits or a letter end
// in code 12.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExitCode,
    testing::Values(
        ExitCase{"Success", Valid, "0", {}, 0, ""},
        ExitCase{"SplitAnswersAreAssembled", Valid, "", {{FaultKind::Split, FaultTarget::Command, 0, 30}}, 0, ""},
        ExitCase{"EcrNumberTooLong", Valid, "1234567", {}, 12, "Invalid serial number!"},
        ExitCase{"EcrNumberWithLetter", Valid, "12a", {}, 12, "Invalid serial number!"},
        ExitCase{"FileMissing", "<missing>", "0", {}, 30, "File not found!"},
        ExitCase{"BadKeyword", "TOVA \n" + Valid.substr(6), "0", {}, 31, "Invalid input file format!"},
        ExitCase{"LineNumberSkipsBlankLines", "BELUN\nP1\n\nP2\n\n\n+1\nT0000010000 TOTAL\nEND BELUN\n", "0", {},
                 32, "Error in input file on line: 4"},
        ExitCase{"BadChecksum", Valid, "0", {{FaultKind::BadChecksum, FaultTarget::Command, 2}}, 40, "CRC error!"},
        ExitCase{"ProbeStatusInCommandAnswer", Valid, "0", {{FaultKind::BadStatus, FaultTarget::Command, 1}}, 41,
                 "Invalid data received!"},
        ExitCase{"MissingLineFeed", Valid, "0", {{FaultKind::MissingLf, FaultTarget::Command, 3}}, 41,
                 "Invalid data received!"},
        ExitCase{"Garbage", Valid, "0", {{FaultKind::Garbage, FaultTarget::Command, 1}}, 41,
                 "Invalid data received!"},
        ExitCase{"FinalWithoutMarker", Valid, "0", {{FaultKind::BadMarker, FaultTarget::Final}}, 41,
                 "Invalid data received!"},
        ExitCase{"Nack", Valid, "0", {{FaultKind::Nack, FaultTarget::Command, 2}}, 42,
                 "NACK received (negative answer from the ECR)!"},
        ExitCase{"WrongSerialNumber", Valid, "0", {{FaultKind::WrongSerial, FaultTarget::Command, 1}}, 50,
                 "General error"},
        ExitCase{"FinalFromAnotherPrinter", Valid, "0", {{FaultKind::WrongSerial, FaultTarget::Final}}, 50,
                 "General error"},
        ExitCase{"SilentPrinter", Valid, "0", {{FaultKind::Silence, FaultTarget::Command, 2}}, 23,
                 "Communication timeout!", PtyOnly},
        ExitCase{"LateAnswer", Valid, "0", {{FaultKind::Late, FaultTarget::Command, 1, 2300}}, 23,
                 "Communication timeout!", PtyOnly},
        ExitCase{"NoFinalAnswer", Valid, "0", {{FaultKind::Silence, FaultTarget::Final}}, 23,
                 "Communication timeout!", PtyOnly}),
    [](const testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST(ExitCode, AddressThatOpensNothingIs22)
{
    TempFolder folder;
    folder.Write("tillpost.ini", "[ports]\nCOM6=" + (folder / "missing").string() + "\n");
    RecordingDisplay display;
    // COM6 is mapped to a device that does not exist, and is tried by name, by bare number and
    // with a rate; the others are overlong. The file r.txt is not there either, so the result also
    // shows that a bad address is reported ahead of a missing file.
    for (const std::string& address : std::vector<std::string>{"COM6", "6", "COM6:12345", std::string(60, '7') + "x", "host:" + std::string(60, '1')}) {
        Printer printer(SenderSettings(folder / "tillpost.ini"), display);
        EXPECT_EQ(RunCommandLine(printer, (folder / "r.txt").string(), "0", address), CannotOpenAddress) << address;
    }
    // Messages only when the settings ask for them.
    EXPECT_TRUE(display.shown.empty());
}

TEST(ExitCode, AddressesGetTheConfiguredBaudRate)
{
    // A rate is added only where the address has no colon part yet: 2 becomes 2:19200, while
    // 2:9600 keeps its own. A host name is completed the same way.
    EXPECT_EQ(CompleteAddress("2", 19200), "2:19200");
    EXPECT_EQ(CompleteAddress("2:9600", 19200), "2:9600");
    EXPECT_EQ(CompleteAddress("printer", 9600), "printer:9600");
}

} // namespace
