#include "update/source/Download.h"

#include "platform/EventPump.h"
#include "support/LoopbackHttpServer.h"
#include "support/PatternBytes.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include "LoopbackPorts.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace {

using Behaviour = LoopbackHttpServer::Behaviour;

// What was in the target before each download, longer than any body here but the largest.
const std::string OldContent(10000, 'o');

class Download : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Started()) << "python3 could not start the test server";
        folder.Write("index.dat", OldContent);
    }

    DownloadResult Get(const std::string& url)
    {
        return DownloadFile(url, target, settings, [this](int percent) { percents.push_back(percent); });
    }

    std::string Stored() const { return folder.Read("index.dat"); }

    TempFolder folder;
    LoopbackHttpServer server;
    DownloadSettings settings;
    std::filesystem::path target = folder / "index.dat";
    std::vector<int> percents;
};

// How a path answers and what the download leaves.
enum class Leaves { Answer, MovedFile, Nothing };

struct AnswerCase {
    const char* name;
    std::optional<Behaviour> behaviour;
    const char* argument;
    Leaves leaves;
    const char* reason; // how the reason starts when nothing arrived (libcurl's words)
};

void PrintTo(const AnswerCase& answer, std::ostream* out) { *out << answer.name; }

class Answers : public Download, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, OnlyWholeSuccessfulAnswersAreStored)
{
    const AnswerCase& answer = GetParam();
    const std::string body = PatternBytes(3000, 1);
    const std::string moved = PatternBytes(2000, 2);
    server.AddFile("/answer", body);
    server.AddFile("/moved", moved);
    if (answer.behaviour)
        server.AddBehaviour("/answer", *answer.behaviour, answer.argument);

    DownloadResult result = Get(server.Url("/answer"));

    EXPECT_EQ(result.arrived, answer.leaves != Leaves::Nothing) << result.reason;
    EXPECT_EQ(Stored(), answer.leaves == Leaves::Answer ? body : answer.leaves == Leaves::MovedFile ? moved : "");
    if (answer.leaves == Leaves::Nothing) {
        EXPECT_TRUE(result.reason.starts_with(answer.reason)) << result.reason;
        EXPECT_FALSE(result.reason.empty());
    } else {
        EXPECT_EQ(result.reason, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    testing::Values(AnswerCase {"LongerOldFileReplacedByBody", std::nullopt, "", Leaves::Answer, ""},
                    AnswerCase {"NotFoundPageNotStored", Behaviour::Status, "404", Leaves::Nothing, "HTTP 404"},
                    AnswerCase {"ServerErrorPageNotStored", Behaviour::Status, "500", Leaves::Nothing, "HTTP 500"},
                    AnswerCase {"NoContentLengthStoredWhole", Behaviour::CloseDelimited, "", Leaves::Answer, ""},
                    AnswerCase {"ChunkedStoredWhole", Behaviour::Chunked, "", Leaves::Answer, ""},
                    AnswerCase {"DropHalfWayLeavesEmpty", Behaviour::Drop, "", Leaves::Nothing, "transfer closed"},
                    AnswerCase {"RedirectFollowed", Behaviour::Redirect, "/moved", Leaves::MovedFile, ""},
                    AnswerCase {"RedirectToLocalFileRefused", Behaviour::Redirect, "file:///etc/passwd",
                                Leaves::Nothing, "Protocol \"file\" not supported"},
                    AnswerCase {"EndlessRedirectRefused", Behaviour::Redirect, "/answer", Leaves::Nothing,
                                "Maximum (5) redirects"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(Download, FiveRedirectsFollowedSixRefused)
{
    server.AddFile("/moved", "end of the road");
    for (int hop = 1; hop <= 6; ++hop)
        server.AddBehaviour("/hop" + std::to_string(hop), Behaviour::Redirect,
                            hop == 6 ? "/moved" : "/hop" + std::to_string(hop + 1));

    EXPECT_TRUE(Get(server.Url("/hop2")).arrived);
    EXPECT_EQ(Stored(), "end of the road");
    EXPECT_FALSE(Get(server.Url("/hop1")).arrived);
    EXPECT_EQ(Stored(), "");
}

struct ProgressCase {
    const char* name;
    std::size_t size;
    std::optional<Behaviour> behaviour;
    std::vector<int> percents;
};

void PrintTo(const ProgressCase& progress, std::ostream* out) { *out << progress.name; }

class Progress : public Download, public testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, ShownAfterEachPieceOfAnAnnouncedBody)
{
    const std::string body = PatternBytes(GetParam().size);
    server.AddFile("/package.upd", body);
    if (GetParam().behaviour)
        server.AddBehaviour("/package.upd", *GetParam().behaviour, "0");

    ASSERT_TRUE(Get(server.Url("/package.upd")).arrived);
    EXPECT_EQ(percents, GetParam().percents);
    EXPECT_EQ(Stored(), body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Progress,
    testing::Values(ProgressCase {"TwoPiecesOf1000", 1000, std::nullopt, {51, 100}},
                    ProgressCase {"HalvesToEvenOf4096", 4096, std::nullopt, {12, 25, 38, 50, 62, 75, 88, 100}},
                    ProgressCase {"UnevenDeliveriesOf4096", 4096, Behaviour::Slow, {12, 25, 38, 50, 62, 75, 88, 100}},
                    ProgressCase {"OnePieceOf512", 512, std::nullopt, {100}},
                    ProgressCase {"EmptyBody", 0, std::nullopt, {}},
                    ProgressCase {"ChunkedShowsNone", 4096, Behaviour::Chunked, {}},
                    ProgressCase {"NoContentLengthShowsNone", 1000, Behaviour::CloseDelimited, {}}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST_F(Download, EventsHandledWhileWaitingAndAfterEachPiece)
{
    server.AddFile("/slow.dat", PatternBytes(1000));
    server.AddBehaviour("/slow.dat", Behaviour::Slow, "1000");
    std::vector<std::string> events;
    struct Pump {
        explicit Pump(std::vector<std::string>& events) { SetEventPump([&events] { events.push_back("pump"); }); }
        ~Pump() { SetEventPump({}); }
    } pump(events);

    DownloadResult result = DownloadFile(server.Url("/slow.dat"), target, settings,
                                         [&](int percent) { events.push_back(std::to_string(percent)); });

    ASSERT_TRUE(result.arrived) << result.reason;
    auto first = std::find(events.begin(), events.end(), "51");
    ASSERT_NE(first, events.end());
    // A second of silence before the headers: the window is served all the while.
    EXPECT_GE(std::count(events.begin(), first, "pump"), 5);
    std::vector<std::string> shown;
    for (auto at = events.begin() + 1; at != events.end(); ++at)
        if (*at != "pump") {
            EXPECT_EQ(*(at - 1), "pump") << "no events handled before " << *at;
            shown.push_back(*at);
        }
    EXPECT_EQ(shown, (std::vector<std::string> {"51", "100"}));
}

TEST_F(Download, StalledTransferFails)
{
    settings.stallSeconds = 1;
    server.AddFile("/index.dat", PatternBytes(1000));
    server.AddBehaviour("/index.dat", Behaviour::Stall);

    DownloadResult result = Get(server.Url("/index.dat"));

    EXPECT_FALSE(result.arrived);
    EXPECT_EQ(result.reason, "Timeout");
    EXPECT_EQ(Stored(), "");
}

// The exit code of a child process, waiting at most a minute.
std::optional<int> ExitCode(pid_t child)
{
    int status = 0;
    for (int tries = 0; tries < 6000; ++tries) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return std::nullopt;
}

TEST_F(Download, FullDiskLeavesEmptyFile)
{
    server.AddFile("/package.upd", PatternBytes(256 * 1024));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files of this process cannot grow past 64 KB: a full disk as far as it can tell.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit {64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        DownloadResult result = DownloadFile(server.Url("/package.upd"), target, settings, {});
        _exit(!result.arrived && result.reason == "Cannot write " + target.string() ? 0 : 1);
    }
    EXPECT_EQ(ExitCode(child), 0);
    EXPECT_EQ(Stored(), "");
}

TEST_F(Download, TargetThatCannotBeCreatedIsNotAsked)
{
    server.AddFile("/index.dat", "1|x");
    DownloadResult result = DownloadFile(server.Url("/index.dat"), folder / "missing" / "index.dat", settings, {});
    EXPECT_FALSE(result.arrived);
    EXPECT_EQ(result.reason, "Cannot write " + (folder / "missing" / "index.dat").string());
    EXPECT_TRUE(server.Requests().empty());
}

// Another user of the program folder may put a link where the download goes.
TEST_F(Download, ALinkAtTheTargetIsNotFollowed)
{
    server.AddFile("/index.dat", "1|x");
    const std::filesystem::path outside = folder.Write("outside/passwd", "root:x:0:0\n");
    std::filesystem::remove(target);
    std::filesystem::create_symlink(outside, target);

    DownloadResult result = Get(server.Url("/index.dat"));

    EXPECT_FALSE(result.arrived);
    EXPECT_EQ(result.reason, "Cannot write " + target.string());
    EXPECT_EQ(folder.Read("outside/passwd"), "root:x:0:0\n");
}

TEST_F(Download, BlanksAroundTheUrlRemoved)
{
    server.AddFile("/index.dat", "1|x");
    EXPECT_TRUE(Get("   " + server.Url("/index.dat") + "  ").arrived);
    EXPECT_EQ(Stored(), "1|x");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].line, "GET /index.dat HTTP/1.1");
}

TEST_F(Download, OnlyHttpAndHttpsAreUsed)
{
    std::string port = server.BaseUrl().substr(server.BaseUrl().rfind(':') + 1);
    for (const std::string& url : {std::string("file:///etc/passwd"), "ftp://127.0.0.1:" + port + "/index.dat",
                                   "dict://127.0.0.1:" + port + "/index.dat", "gopher://127.0.0.1:" + port + "/1"}) {
        EXPECT_FALSE(Get(url).arrived) << url;
        EXPECT_EQ(Stored(), "") << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Download, ProxyVariablesAreFollowed)
{
    server.AddFile("/VentaroUpdate/index.dat", "1|x");
    ScopedVariable proxy("http_proxy", server.BaseUrl());
    ScopedVariable noProxy("no_proxy", "");
    ScopedVariable noProxyCapitals("NO_PROXY", "");

    ASSERT_TRUE(Get("http://update.ventaro.invalid/VentaroUpdate/index.dat").arrived);
    EXPECT_EQ(Stored(), "1|x");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "http://update.ventaro.invalid/VentaroUpdate/index.dat");
}

TEST_F(Download, UnreachableServerLeavesEmptyFile)
{
    LoopbackPort port(LoopbackPort::Kind::Refusing);
    DownloadResult result = Get(port.Url("/index.dat"));
    EXPECT_FALSE(result.arrived);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(Stored(), "");
}

TEST_F(Download, UnansweredConnectionGivesUpInTime)
{
    settings.connectSeconds = 1;
    LoopbackPort port(LoopbackPort::Kind::Unanswered);
    DownloadResult result = Get(port.Url("/index.dat"));
    EXPECT_FALSE(result.arrived);
    // libcurl says "Timeout was reached" or "Connection timeout after 1000 ms".
    EXPECT_NE(ToLowerAscii(result.reason).find("timeout"), std::string::npos) << result.reason;
    EXPECT_EQ(Stored(), "");
}

class Probe : public Download {};

TEST_F(Probe, SucceedsOnlyOnRealAnswerAskedPastCaches)
{
    server.AddFile("/CheckInternet.txt", "ok");
    auto probe = folder / "CheckInternet.txt";

    ASSERT_TRUE(FetchUrlToFile(server.Url("/CheckInternet.txt"), probe, settings));
    EXPECT_EQ(folder.Read("CheckInternet.txt"), "ok");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("Cache-Control"), "no-cache");
    EXPECT_EQ(server.Requests()[0].Header("Pragma"), "no-cache");
}

TEST_F(Probe, FailsOnErrorPageAndOnUnreachableServer)
{
    auto probe = folder / "CheckInternet.txt";
    LoopbackPort port(LoopbackPort::Kind::Refusing);
    for (const std::string& url : {server.Url("/CheckInternet.txt"), port.Url("/CheckInternet.txt")}) {
        EXPECT_FALSE(FetchUrlToFile(url, probe, settings)) << url;
        EXPECT_FALSE(std::filesystem::exists(probe)) << url;
    }
}

class SecureDownload : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Started()) << "python3 or openssl could not start the server"; }

    TempFolder folder;
    LoopbackHttpServer server {LoopbackHttpServer::Scheme::Https};
};

TEST_F(SecureDownload, ShopCertificateTrustedThroughCertificatCA)
{
    server.AddFile("/VentaroUpdate/index.dat", "1|x");
    auto ini = folder.Write("App.ini", "[Update]\r\nCertificatCA=" + server.CertificateFile().string() + "\r\n");

    DownloadResult result = DownloadFile(server.Url("/VentaroUpdate/index.dat"), folder / "index.dat",
                                         ReadDownloadSettings(ini), {});

    EXPECT_TRUE(result.arrived) << result.reason;
    EXPECT_EQ(folder.Read("index.dat"), "1|x");
    EXPECT_TRUE(FetchUrlToFile(server.Url("/VentaroUpdate/index.dat"), folder / "CheckInternet.txt",
                               ReadDownloadSettings(ini)));
}

TEST_F(SecureDownload, UntrustedCertificateFails)
{
    server.AddFile("/VentaroUpdate/index.dat", "1|x");
    folder.Write("index.dat", OldContent);

    DownloadResult result = DownloadFile(server.Url("/VentaroUpdate/index.dat"), folder / "index.dat", {}, {});

    EXPECT_FALSE(result.arrived);
    EXPECT_NE(result.reason.find("certificate"), std::string::npos) << result.reason;
    EXPECT_EQ(folder.Read("index.dat"), "");
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
