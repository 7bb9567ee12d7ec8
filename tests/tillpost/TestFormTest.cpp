#include "SenderFixture.h"

#include "tillpost/TestForm.h"

#include "support/ScopedVariable.h"

#include <gtest/gtest.h>

namespace {

// The test dialog's work against a simulated printer, without the window; temporary files
// go to a folder of the test's own.
class TestFormTest : public testing::TestWithParam<SimulatorTransport> {
protected:
    explicit TestFormTest(SimulatorConfig config = {}) : sender(GetParam(), std::move(config)) {}

    bool TemporaryFolderEmpty() const { return std::filesystem::is_empty(temporary.Path()); }

    // The receipt frames the printer got, once the sender has let go of the line as the
    // program does when its dialogs end.
    std::vector<std::string> ReceiptFrames()
    {
        printer.ReportError(NoError);
        return sender.ReceiptFrames();
    }

    SenderFixture sender;
    TempFolder temporary;
    ScopedVariable temporaryFolder{"TMPDIR", temporary.Path().string()};
    RecordingDisplay display;
    Printer printer{sender.Settings(), display};
    SenderSession session{printer, 9600, false, {}};
    std::vector<std::string> shownSerialNumbers;
    TestForm form{session, [this](const std::string& number) { shownSerialNumbers.push_back(number); }};
};

TEST_P(TestFormTest, TheTestReceiptIsSentThroughATemporaryFileThatGoes)
{
    EXPECT_TRUE(form.RunTest(sender.Address(), false, "/srv/ignored.txt"));
    EXPECT_EQ(shownSerialNumbers, std::vector<std::string>{"123456"});
    EXPECT_TRUE(display.shown.empty());
    EXPECT_TRUE(TemporaryFolderEmpty());
    EXPECT_FALSE(session.testSendsFile);
    EXPECT_EQ(session.testFile, "");
    std::vector<std::string> frames = ReceiptFrames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[1].substr(7, 23), "tSOME TEXT HERE        ");
}

TEST_P(TestFormTest, AChosenFileIsSentAndRemembered)
{
    std::filesystem::path file = sender.folder.Write("mine.txt", Receipt({"Pmine"}));
    EXPECT_TRUE(form.RunTest(sender.Address(), true, file.string()));
    EXPECT_TRUE(session.testSendsFile);
    EXPECT_EQ(session.testFile, file.string());
    EXPECT_EQ(ReceiptFrames()[1].substr(7, 6), "tmine ");
}

TEST_P(TestFormTest, DetectionClearsThenShowsTheSerialNumber)
{
    form.Detect(sender.Address());
    EXPECT_EQ(shownSerialNumbers, (std::vector<std::string>{"", "123456"}));
    EXPECT_TRUE(display.shown.empty());
    EXPECT_TRUE(ReceiptFrames().empty());
}

TEST_P(TestFormTest, AMissingTemporaryFolderGivesFileNotFound)
{
    ScopedVariable missing("TMPDIR", (temporary / "missing").string());
    EXPECT_FALSE(form.RunTest(sender.Address(), false, ""));
    EXPECT_EQ(display.shown, std::vector<std::string>{"Fiscal Printer|File not found!\r\nError code: 30"});
    EXPECT_EQ(ReceiptFrames(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Transports, TestFormTest, testing::Values(SimulatorTransport::Pty, SimulatorTransport::Tcp),
                         [](const testing::TestParamInfo<SimulatorTransport>& info) {
                             return TransportName(info.param);
                         });

SimulatorConfig NackOnSecondCommand()
{
    SimulatorConfig config;
    config.faults = {{FaultKind::Nack, FaultTarget::Command, 2}};
    return config;
}

class FailingTestForm : public TestFormTest {
protected:
    FailingTestForm() : TestFormTest(NackOnSecondCommand()) {}
};

TEST_P(FailingTestForm, AFailedTestShowsTheErrorWithItsCodeAndLeavesNoTemporaryFile)
{
    EXPECT_FALSE(form.RunTest(sender.Address(), false, ""));
    EXPECT_EQ(display.shown,
              std::vector<std::string>{"Fiscal Printer|NACK received (negative answer from the ECR)!\r\nError code: 42"});
    EXPECT_TRUE(TemporaryFolderEmpty());
    EXPECT_EQ(printer.LastError(), 42);
}

TEST_P(FailingTestForm, APrinterThatDoesNotOpenGivesTwoMessages)
{
    sender.Setting("ports", "COM9", (sender.folder / "missing").string());
    EXPECT_FALSE(form.RunTest("COM9", false, ""));
    EXPECT_EQ(display.shown, (std::vector<std::string>{"Fiscal Printer|Address/COM cannot be opened!\r\nError code: 22",
                                                       "Fiscal Printer|Communication timeout!\r\nError code: 23"}));
    EXPECT_TRUE(TemporaryFolderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Transports, FailingTestForm, testing::Values(SimulatorTransport::Tcp),
                         [](const testing::TestParamInfo<SimulatorTransport>& info) {
                             return TransportName(info.param);
                         });

TEST(TestFormAddress, GetsTheRateInUseWhenItHasNoColon)
{
    TempFolder folder;
    RecordingDisplay display;
    Printer printer(SenderSettings(folder / "tillpost.ini"), display);
    SenderSession session{printer, 19200, false, {}};
    TestForm form(session, [](const std::string&) {});
    EXPECT_EQ(form.Address("COM2"), "COM2:19200");
    EXPECT_EQ(form.Address("COM2:9600"), "COM2:9600");
}

} // namespace
