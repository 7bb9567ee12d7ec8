#include "platform/HttpGet.h"

#include "platform/EventPump.h"
#include "platform/TextLines.h"
#include "support/PatternBytes.h"
#include "support/StartedServer.h"
#include "support/UnderWine.h"

#include <gtest/gtest.h>

#include <optional>

// The same tests for every implementation of the facility, against the servers that
// tests/support/test_services.py started beside the test program.

namespace {

using Behaviour = HttpServerFolder::Behaviour;

// Takes an answer as the updater's downloads do, and keeps what it was given.
class Recording : public ResponseReceiver {
public:
    bool Begin(const ResponseHead& answer) override
    {
        ++begun;
        head = answer;
        return takes;
    }
    bool Receive(std::string_view bytes) override
    {
        body += bytes;
        ++pieces;
        return takes;
    }

    bool takes = true;
    int begun = 0;
    int pieces = 0;
    ResponseHead head;
    std::string body;
};

class HttpGetTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Found()) << "the test servers were not started (VENTARO_TEST_SERVICES)"; }

    HttpOutcome Get(const std::string& url, const std::vector<std::string>& headers = {})
    {
        return HttpGet(url, headers, settings, answer);
    }

    StartedServer server {"http"};
    DownloadSettings settings;
    Recording answer;
};

// How a path answers and what the GET leaves.
enum class Leaves { Answer, MovedFile, Nothing };

struct AnswerCase {
    const char* name;
    std::optional<Behaviour> behaviour;
    const char* argument;
    Leaves leaves;
    std::int64_t announcedSize; // of the answer taken
};

void PrintTo(const AnswerCase& answer, std::ostream* out) { *out << answer.name; }

class Answers : public HttpGetTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, OnlyWholeSuccessfulAnswersComplete)
{
    const AnswerCase& expected = GetParam();
    const std::string body = PatternBytes(3000, 1);
    const std::string moved = PatternBytes(2000, 2);
    server.AddFile("/answer", body);
    server.AddFile("/moved", moved);
    if (expected.behaviour)
        server.AddBehaviour("/answer", *expected.behaviour, expected.argument);

    HttpOutcome outcome = Get(server.Url("/answer"));

    EXPECT_EQ(outcome.completed, expected.leaves != Leaves::Nothing) << outcome.reason;
    if (expected.leaves == Leaves::Nothing) {
        EXPECT_FALSE(outcome.reason.empty());
        return;
    }
    EXPECT_EQ(outcome.reason, "");
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(answer.begun, 1);
    EXPECT_EQ(answer.head.status, 200);
    EXPECT_EQ(answer.head.announcedSize, expected.announcedSize);
    EXPECT_EQ(answer.body, expected.leaves == Leaves::Answer ? body : moved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    testing::Values(AnswerCase {"WholeFile", std::nullopt, "", Leaves::Answer, 3000},
                    AnswerCase {"NoContentLength", Behaviour::CloseDelimited, "", Leaves::Answer, -1},
                    AnswerCase {"Chunked", Behaviour::Chunked, "", Leaves::Answer, -1},
                    AnswerCase {"DropHalfWay", Behaviour::Drop, "", Leaves::Nothing, 3000},
                    AnswerCase {"RedirectFollowed", Behaviour::Redirect, "/moved", Leaves::MovedFile, 2000},
                    AnswerCase {"RedirectToLocalFileRefused", Behaviour::Redirect, "file:///etc/passwd",
                                Leaves::Nothing, 0},
                    AnswerCase {"RedirectToAnotherSchemeRefused", Behaviour::Redirect, "ftp://127.0.0.1/answer",
                                Leaves::Nothing, 0},
                    AnswerCase {"EndlessRedirectRefused", Behaviour::Redirect, "/answer", Leaves::Nothing, 0}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(HttpGetTest, ChunkedBodyCutHalfWayFails)
{
    const std::string body = PatternBytes(6000);
    server.AddFile("/index.dat", body);
    server.AddBehaviour("/index.dat", Behaviour::Chunked, "cut");

    HttpOutcome outcome = Get(server.Url("/index.dat"));

    EXPECT_LT(answer.body.size(), body.size());
    // Wine's WinHTTP ends a chunked body that stops between two chunks as if it were whole;
    // it tells no more than a clean end, so nothing above it can see the cut.
    if (UnderWine())
        GTEST_SKIP() << "Wine took the cut body for a whole one: " << outcome.completed;
    EXPECT_FALSE(outcome.completed);
    EXPECT_FALSE(outcome.reason.empty());
}

TEST_F(HttpGetTest, ErrorStatusIsNeverHandedOn)
{
    for (const char* status : {"403", "404", "500"}) {
        server.AddFile("/index.dat", "an error page");
        server.AddBehaviour("/index.dat", Behaviour::Status, status);
        HttpOutcome outcome = Get(server.Url("/index.dat"));
        EXPECT_FALSE(outcome.completed) << status;
        EXPECT_EQ(outcome.reason, std::string("HTTP ") + status);
        EXPECT_EQ(outcome.status, std::stol(status));
        EXPECT_EQ(answer.begun, 0) << status;
        EXPECT_EQ(answer.body, "") << status;
    }
}

TEST_F(HttpGetTest, FiveRedirectsFollowedSixRefused)
{
    server.AddFile("/moved", "end of the road");
    for (int hop = 1; hop <= 6; ++hop)
        server.AddBehaviour("/hop" + std::to_string(hop), Behaviour::Redirect,
                            hop == 6 ? server.Url("/moved") : "/hop" + std::to_string(hop + 1));

    EXPECT_TRUE(Get(server.Url("/hop2")).completed);
    EXPECT_EQ(answer.body, "end of the road");
    answer.body.clear();
    EXPECT_FALSE(Get(server.Url("/hop1")).completed);
    EXPECT_EQ(answer.body, "");
    EXPECT_EQ(server.Requests().size(), 6u + 6u);
}

TEST_F(HttpGetTest, HeadersAreSentOnEveryHop)
{
    server.AddFile("/moved", "x");
    server.AddBehaviour("/first", Behaviour::Redirect, "/moved");

    ASSERT_TRUE(Get(server.Url("/first"), {"Cache-Control: no-cache", "Pragma: no-cache"}).completed);

    std::vector<HttpServerFolder::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const HttpServerFolder::Request& request : requests) {
        EXPECT_EQ(request.Header("Cache-Control"), "no-cache") << request.line;
        EXPECT_EQ(request.Header("Pragma"), "no-cache") << request.line;
    }
    EXPECT_EQ(requests[1].line, "GET /moved HTTP/1.1");
}

TEST_F(HttpGetTest, ResumedRangeGivesTheRestWithTheHeadersOfTheWhole)
{
    const std::string body = PatternBytes(5000);
    server.AddFile("/1-Bonuri.upd", body);
    ASSERT_TRUE(Get(server.Url("/1-Bonuri.upd")).completed);
    ResponseHead whole = answer.head;
    ASSERT_FALSE(whole.etag.empty());
    ASSERT_FALSE(whole.lastModified.empty());
    EXPECT_EQ(whole.contentRange, "");

    for (const std::string& validator : {whole.etag, whole.lastModified}) {
        answer = {};
        HttpOutcome outcome = Get(server.Url("/1-Bonuri.upd"), {"Range: bytes=3000-", "If-Range: " + validator});
        ASSERT_TRUE(outcome.completed) << outcome.reason;
        EXPECT_EQ(answer.head.status, 206);
        EXPECT_EQ(answer.head.contentRange, "bytes 3000-4999/5000");
        EXPECT_EQ(answer.head.announcedSize, 2000);
        EXPECT_EQ(answer.head.etag, whole.etag);
        EXPECT_EQ(answer.body, body.substr(3000));
    }

    // The package changed: the server answers with all of it.
    answer = {};
    ASSERT_TRUE(Get(server.Url("/1-Bonuri.upd"), {"Range: bytes=3000-", "If-Range: \"another\""}).completed);
    EXPECT_EQ(answer.head.status, 200);
    EXPECT_EQ(answer.body, body);
}

TEST_F(HttpGetTest, RefusedAnswerStopsTheTransfer)
{
    server.AddFile("/package.upd", PatternBytes(100000));
    answer.takes = false;
    HttpOutcome outcome = Get(server.Url("/package.upd"));
    EXPECT_FALSE(outcome.completed);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(answer.begun, 1);
    EXPECT_LT(answer.body.size(), 100000u);
}

TEST_F(HttpGetTest, EventsHandledWhileNoByteArrives)
{
    server.AddFile("/slow.dat", PatternBytes(1000));
    server.AddBehaviour("/slow.dat", Behaviour::Slow, "1000");
    int pumped = 0;
    int pumpedBeforeTheAnswer = -1;
    struct Pump {
        explicit Pump(std::function<void()> pump) { SetEventPump(std::move(pump)); }
        ~Pump() { SetEventPump({}); }
    } pump([&] {
        ++pumped;
        if (answer.begun == 0)
            pumpedBeforeTheAnswer = pumped;
    });

    ASSERT_TRUE(Get(server.Url("/slow.dat")).completed);
    // A second of silence before the headers: the window is served all the while.
    EXPECT_GE(pumpedBeforeTheAnswer, 5);
    EXPECT_EQ(answer.body, PatternBytes(1000));
}

// What has arrived is handed on before the rest: the progress of a download shows while it
// goes on, however the server paces it.
TEST_F(HttpGetTest, TheBodyIsHandedOnAsItArrives)
{
    server.AddFile("/slow.dat", PatternBytes(3000));
    server.AddBehaviour("/slow.dat", Behaviour::Slow, "0");
    ASSERT_TRUE(Get(server.Url("/slow.dat")).completed);
    EXPECT_EQ(answer.body, PatternBytes(3000));
    // Ten parts, 20 ms apart.
    EXPECT_GE(answer.pieces, 3);
}

// Wine's WinHTTP ends a stalled read with the socket's WSAETIMEDOUT, Windows' with
// ERROR_WINHTTP_TIMEOUT: both are a time-out.
TEST_F(HttpGetTest, StalledTransferEndsWithTimeout)
{
    settings.stallSeconds = 1;
    server.AddFile("/index.dat", PatternBytes(1000));
    server.AddBehaviour("/index.dat", Behaviour::Stall);

    HttpOutcome outcome = Get(server.Url("/index.dat"));

    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.reason, "Timeout");
    EXPECT_EQ(answer.body, "");
}

TEST_F(HttpGetTest, UnansweredConnectionGivesUpInTime)
{
    settings.connectSeconds = 1;
    HttpOutcome outcome = Get(StartedServer::PortUrl("unanswered") + "/index.dat");
    EXPECT_FALSE(outcome.completed);
    EXPECT_NE(ToLowerAscii(outcome.reason).find("timeout"), std::string::npos) << outcome.reason;
    EXPECT_EQ(answer.begun, 0);
}

TEST_F(HttpGetTest, RefusedConnectionFails)
{
    HttpOutcome outcome = Get(StartedServer::PortUrl("refusing") + "/index.dat");
    EXPECT_FALSE(outcome.completed);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(answer.begun, 0);
}

TEST_F(HttpGetTest, OnlyHttpAndHttpsAreAsked)
{
    std::string port = server.BaseUrl().substr(server.BaseUrl().rfind(':') + 1);
    for (const std::string& url : {std::string("file:///etc/passwd"), "ftp://127.0.0.1:" + port + "/index.dat",
                                   "gopher://127.0.0.1:" + port + "/1"}) {
        EXPECT_FALSE(Get(url).completed) << url;
        EXPECT_EQ(answer.begun, 0) << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

// The https servers: certificates for localhost signed by the test authority ("ca.pem"),
// for another host, expired, and one that signed itself.
struct SecureCase {
    const char* name;
    const char* server;
    const char* trusted; // the certificate file of the settings; empty: the system's
    bool arrives;
};

void PrintTo(const SecureCase& secure, std::ostream* out) { *out << secure.name; }

class Secure : public testing::TestWithParam<SecureCase> {};

TEST_P(Secure, OnlyTrustedServersForTheirHostAreAsked)
{
    const SecureCase& expected = GetParam();
    StartedServer server(expected.server);
    ASSERT_TRUE(server.Found());
    server.AddFile("/VentaroUpdate/index.dat", "1|01.02.2025|1-Bonuri.upd");
    DownloadSettings settings;
    if (*expected.trusted)
        settings.certificateFile = StartedServer::File(expected.trusted).string();
    Recording answer;

    HttpOutcome outcome = HttpGet(server.Url("/VentaroUpdate/index.dat"), {}, settings, answer);

    EXPECT_EQ(outcome.completed, expected.arrives) << outcome.reason;
    if (expected.arrives) {
        EXPECT_EQ(answer.body, "1|01.02.2025|1-Bonuri.upd");
        return;
    }
    EXPECT_NE(ToLowerAscii(outcome.reason).find("certificate"), std::string::npos) << outcome.reason;
    EXPECT_EQ(answer.begun, 0);
    // Nothing is asked of a server that is not trusted. Wine's WinHTTP still sends the
    // request that was closed when its certificate was judged (at
    // WINHTTP_CALLBACK_STATUS_SENDING_REQUEST), where Windows' sends nothing.
    EXPECT_LE(server.Requests().size(), UnderWine() ? 1u : 0u) << outcome.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Secure,
    testing::Values(SecureCase {"TrustedThroughItsAuthority", "https", "ca.pem", true},
                    SecureCase {"TrustedThroughItsOwnCertificate", "https-self-signed", "self-signed.pem", true},
                    SecureCase {"UnknownAuthorityRefused", "https", "", false},
                    SecureCase {"OtherAuthorityRefused", "https", "other-ca.pem", false},
                    SecureCase {"CertificateOfAnotherHostRefused", "https-elsewhere", "ca.pem", false},
                    SecureCase {"ExpiredCertificateRefused", "https-expired", "ca.pem", false},
                    SecureCase {"FileWithoutCertificatesRefused", "https", "ca.key", false},
                    SecureCase {"MissingFileRefused", "https", "missing.pem", false}),
    [](const testing::TestParamInfo<SecureCase>& info) { return std::string(info.param.name); });

TEST(SecureRedirect, EveryHopIsChecked)
{
    StartedServer plain("http");
    StartedServer trusted("https");
    StartedServer elsewhere("https-elsewhere");
    ASSERT_TRUE(plain.Found() && trusted.Found() && elsewhere.Found());
    trusted.AddFile("/index.dat", "secure");
    elsewhere.AddFile("/index.dat", "elsewhere");
    plain.AddBehaviour("/to-trusted", Behaviour::Redirect, trusted.Url("/index.dat"));
    plain.AddBehaviour("/to-elsewhere", Behaviour::Redirect, elsewhere.Url("/index.dat"));
    DownloadSettings settings;
    settings.certificateFile = StartedServer::File("ca.pem").string();

    Recording answer;
    EXPECT_TRUE(HttpGet(plain.Url("/to-trusted"), {}, settings, answer).completed);
    EXPECT_EQ(answer.body, "secure");

    Recording refused;
    HttpOutcome outcome = HttpGet(plain.Url("/to-elsewhere"), {}, settings, refused);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(refused.begun, 0);
    EXPECT_TRUE(elsewhere.Requests().empty());
}

} // namespace
