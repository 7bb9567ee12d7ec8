#include "SenderFixture.h"

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace {

// Runs a copy of the program beside the fixture's settings file.
CapturedRun RunSender(SenderFixture& sender, std::vector<std::string> arguments,
                      const std::vector<std::string>& variables = {})
{
    std::filesystem::path program = sender.folder / "tillpost";
    std::filesystem::copy_file(TILLPOST_PROGRAM, program, std::filesystem::copy_options::overwrite_existing);
    arguments.insert(arguments.begin(), program.string());
    CapturedRun run = RunCaptured(arguments, sender.folder.Path(), {.variables = variables}, std::chrono::seconds(60));
    EXPECT_TRUE(run.exitCode) << "the program did not start or did not end in time";
    return run;
}

class Program : public testing::TestWithParam<SimulatorTransport> {};

TEST_P(Program, SendsAReceiptWithoutADisplay)
{
    SimulatorConfig config;
    config.answersType0 = false;
    SenderFixture sender(GetParam(), config);
    sender.Setting("log", "file", (sender.folder / "check.ini").string());
    sender.folder.Write("receipt.txt", Receipt({"PSOME TEXT HERE"}));
    CapturedRun outcome = RunSender(sender, {(sender.folder / "receipt.txt").string(), "0", sender.Address()});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(sender.folder.Read("check.ini"), "[check]\r\nnumber=00001\r\n");
    // The detected type went into the settings beside the copy.
    EXPECT_EQ(sender.Settings().ProtocolType(), 1);
}

TEST_P(Program, ShowsErrorsOnStandardErrorWithoutADesktop)
{
    SenderFixture sender(GetParam());
    sender.Setting("error", "show", "1");
    sender.Setting("error", "caption", "Casa 1");
    CapturedRun outcome = RunSender(sender, {"receipt.txt", "1234567", sender.Address()});
    EXPECT_EQ(outcome.exitCode, 12);
    EXPECT_EQ(outcome.errors, "Casa 1: Invalid serial number!\n");
}

TEST_P(Program, StaysQuietUnlessTheSettingsAskForMessages)
{
    SenderFixture sender(GetParam());
    CapturedRun outcome = RunSender(sender, {(sender.folder / "none.txt").string(), "0", sender.Address()});
    EXPECT_EQ(outcome.exitCode, 30);
    EXPECT_EQ(outcome.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Transports, Program, testing::Values(SimulatorTransport::Pty, SimulatorTransport::Tcp),
                         [](const testing::TestParamInfo<SimulatorTransport>& info) {
                             return TransportName(info.param);
                         });

// A caller that got the arguments wrong on a till without a desktop must not take the
// receipt as printed.
TEST(Program, OtherArgumentCountsWithoutADesktopFail)
{
    SenderFixture sender(SimulatorTransport::Tcp);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"a"}, {"a", "0"}, {"a", "0", sender.Address(), "more"}}) {
        CapturedRun outcome = RunSender(sender, arguments);
        EXPECT_EQ(outcome.exitCode, 51);
        EXPECT_EQ(outcome.errors, "tillpost: the settings dialog needs a desktop.\n"
                                  "Syntax: tillwin <filename> <ecr#> <comport>[:speed]\n"
                                  "ecr# is the serial number of the ECR (use 0 for any)\n"
                                  "Ex: tillwin myfile.txt 0 2\n"
                                  "(send myfile.txt to any ecr connected on COM2)\n");
    }
    // Nothing was sent.
    EXPECT_TRUE(sender.Frames().empty());
}

TEST(Program, ShowsErrorsInADesktopDialogEvenWhenTheDisplayCannotBeReached)
{
    SenderFixture sender(SimulatorTransport::Tcp);
    sender.Setting("error", "show", "1");
    sender.Setting("error", "shownum", "1");
    TempFolder desktop;
    // The dialog tool stands in for the desktop's; the display it names is nowhere.
    CapturedRun outcome = RunSender(sender, {"receipt.txt", "1234567", sender.Address()},
                                 {"DISPLAY=:987", std::string("PATH=") + FAKE_DIALOG_FOLDER,
                                  "FAKE_DIALOG_LOG=" + (desktop / "dialogs.log").string()});
    EXPECT_EQ(outcome.exitCode, 12);
    EXPECT_EQ(outcome.errors, "Fiscal Printer: Invalid serial number!\r\nError code: 12\n");
    EXPECT_EQ(desktop.Read("dialogs.log"), "zenity\n--error\n--modal\n--no-markup\n--title=Fiscal Printer\n"
                                           "--text=Invalid serial number!\r\nError code: 12\n\n");
}

TEST(Program, PrinterThatHangsUpEndsInATimeout)
{
    SimulatorConfig config;
    config.faults = {{FaultKind::Close, FaultTarget::Command, 2}};
    SenderFixture sender(SimulatorTransport::Tcp, config);
    sender.folder.Write("receipt.txt", Receipt({"PSOME TEXT HERE"}));
    CapturedRun outcome = RunSender(sender, {(sender.folder / "receipt.txt").string(), "0", sender.Address()});
    EXPECT_EQ(outcome.exitCode, 23);
}

} // namespace
