#include "ChildProcess.h"
#include "SenderFixture.h"

#include "tillpost/CommandLine.h"
#include "tools/ecr-sim/FaultText.h"

#include <gtest/gtest.h>

#include <signal.h>

namespace {

struct FaultCase {
    const char* text;
    FaultKind kind;
    FaultTarget target;
    int index;
    int milliseconds;
};

class FaultText : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultText, NamesKindTargetAndDelay)
{
    const FaultCase& test = GetParam();
    std::optional<Fault> fault = ParseFault(test.text);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, test.kind);
    EXPECT_EQ(fault->target, test.target);
    EXPECT_EQ(fault->index, test.index);
    EXPECT_EQ(fault->milliseconds, test.milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Texts, FaultText,
                         testing::Values(FaultCase{"nack@2", FaultKind::Nack, FaultTarget::Command, 2, 0},
                                         FaultCase{"nack", FaultKind::Nack, FaultTarget::Command, 0, 0},
                                         FaultCase{"late@final:2500", FaultKind::Late, FaultTarget::Final, 0, 2500},
                                         FaultCase{"split:30", FaultKind::Split, FaultTarget::Command, 0, 30},
                                         FaultCase{"silence@probe", FaultKind::Silence, FaultTarget::Probe, 0, 0},
                                         FaultCase{"badcrc@1", FaultKind::BadChecksum, FaultTarget::Command, 1, 0},
                                         FaultCase{"close@3", FaultKind::Close, FaultTarget::Command, 3, 0}));

TEST(FaultText, RefusesWhatItDoesNotKnow)
{
    for (const char* text : {"", "boom", "nack@", "nack@x", "late:abc", "late:-5", "nack@-1", "@2"})
        EXPECT_FALSE(ParseFault(text)) << text;
}

// The program users start: it prints where it listens, serves a receipt, logs the frames
// and ends on SIGTERM.
TEST(EcrSimProgram, ServesOnLoopbackUntilStopped)
{
    TempFolder folder;
    ChildProcess simulator({ECR_SIM_PROGRAM, "--tcp", "0", "--serial", "000042", "--receipt", "77", "--log",
                            (folder / "frames.log").string()},
                           folder / "stdout.txt", folder / "stderr.txt");
    ASSERT_TRUE(simulator.Started());
    std::string announced;
    for (int wait = 0; wait < 500 && announced.find('\n') == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        announced = folder.Read("stdout.txt");
    }
    ASSERT_TRUE(announced.starts_with("tcp 127.0.0.1:")) << announced;
    std::string address = announced.substr(4, announced.find('\n') - 4);

    RecordingDisplay display;
    Printer printer(SenderSettings(folder / "tillpost.ini"), display);
    std::filesystem::path receipt = folder.Write("receipt.txt", Receipt({}));
    WriteProfileString(folder / "tillpost.ini", "log", "file", (folder / "check.ini").string());
    EXPECT_EQ(RunCommandLine(printer, receipt.string(), "42", address), 0);
    EXPECT_EQ(ReadProfileString(folder / "check.ini", "check", "number", ""), "00077");

    simulator.Signal(SIGTERM);
    EXPECT_EQ(simulator.Wait(std::chrono::seconds(5)), 0);
    std::string log = folder.Read("frames.log");
    EXPECT_NE(log.find("> <aa>?95<0a>\n< <0e>00004208<0a>\n"), std::string::npos) << log;
    EXPECT_NE(log.find("> <aa>000042z"), std::string::npos);
}

TEST(EcrSimProgram, RefusesUnknownOptions)
{
    TempFolder folder;
    ChildProcess simulator({ECR_SIM_PROGRAM, "--pty", "--fault", "boom"}, folder / "stdout.txt", folder / "stderr.txt");
    EXPECT_EQ(simulator.Wait(std::chrono::seconds(5)), 2);
    EXPECT_NE(folder.Read("stderr.txt").find("unknown fault boom"), std::string::npos);
}

} // namespace
