#include "install/UpdateRunFixture.h"

#include "support/TestHttpServer.h"

#include "platform/FileOps.h"

namespace fs = std::filesystem;

namespace {

// An update source on a web server on loopback.
class HttpSourceTest : public UpdateRunTest {
protected:
    // The server of the test; false when none could be had.
    bool StartServer(TestHttpServer::Scheme scheme = TestHttpServer::Scheme::Http)
    {
        web = TestHttpServer::Start(scheme);
        server = web ? &web->Folder() : nullptr;
        return server != nullptr;
    }

    // Serves the folder source's files under /VentaroUpdate and the probe at the root.
    void Serve(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            server->AddFile("/VentaroUpdate/" + name, Read(source / name));
        server->AddFile("/CheckInternet.txt", "ok");
        WriteSettings(server->Url("/VentaroUpdate"));
    }

    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const HttpServerFolder::Request& request : server->Requests())
            paths.push_back(request.target);
        return paths;
    }

    std::unique_ptr<TestHttpServer> web;
    HttpServerFolder* server = nullptr;
};

TEST_F(HttpSourceTest, TheProbeAsksTheServerRootPastEveryCache)
{
    ASSERT_TRUE(StartServer());
    server->AddFile("/shop/CheckInternet.txt", "ok");
    server->AddFile("/shop/index.dat", "");
    // The update path is taken out in any letter case.
    WriteSettings(server->Url("/ventaroUPDATE/shop"));
    ASSERT_TRUE(Start());
    std::vector<HttpServerFolder::Request> requests = server->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].target, "/shop/CheckInternet.txt");
    EXPECT_EQ(requests[0].Header("Cache-Control"), "no-cache");
    EXPECT_EQ(requests[0].Header("Pragma"), "no-cache");
    EXPECT_FALSE(fs::exists(program / "CheckInternet.txt"));
    EXPECT_EQ(Paths()[1], "/ventaroUPDATE/shop/updatever.dat");
}

TEST_F(HttpSourceTest, AServerWithoutTheProbeIsUnreachable)
{
    ASSERT_TRUE(StartServer());
    WriteSettings(server->Url("/VentaroUpdate"));
    std::optional<ProcessStopped> stopped = Start();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/CheckInternet.txt"}));
    EXPECT_FALSE(view.IsVisible(Element::Form1));

    view = RecordingView();
    EXPECT_FALSE(Start("-updatelocal"));
    EXPECT_TRUE(view.IsVisible(Element::cntSettings));
}

TEST_F(HttpSourceTest, ASecureSourceIsReachedWhenItsCertificateIsTrusted)
{
    ASSERT_TRUE(StartServer(TestHttpServer::Scheme::Https));
    Publish(TwoUpdates());
    Serve({"index.dat", "7-Fixes.upd", "8-More.upd"});
    // Not trusted: the source cannot be reached.
    std::optional<ProcessStopped> stopped = Start();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(view.IsVisible(Element::Form1));

    view = RecordingView();
    WriteSettings(server->Url("/VentaroUpdate"), "CertificatCA=" + TextOf(web->CertificateFile()) + "\r\n");
    ASSERT_FALSE(Start());
    EXPECT_EQ(view.ListLines(Element::lstUpdate), (std::vector<std::string>{"7-Fixes", "8-More"}));
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "sub/b.txt"), "b8");
}

TEST_F(HttpSourceTest, TwoUpdatesOverHttp)
{
    ASSERT_TRUE(StartServer());
    Publish(TwoUpdates());
    Serve({"index.dat", "7-Fixes.upd", "8-More.upd"});
    processes.runningNames = {"Ventaro.exe"};
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "sub/b.txt"), "b8");
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
    EXPECT_EQ(HistoryLinesWritten().size(), 2u);
    // It was running when the run closed it, and is started again.
    EXPECT_EQ(processes.started, (std::vector<fs::path>{program / "Ventaro.exe"}));
    std::vector<int> percents = view.progressPositions;
    EXPECT_NE(std::find(percents.begin(), percents.end(), 100), percents.end());
}

TEST_F(HttpSourceTest, ServerDroppingThe2ndPackageLeavesItAndTheNextOfferedAgain)
{
    ASSERT_TRUE(StartServer());
    std::vector<Published> updates = TwoUpdates();
    updates.push_back({"9|d|9-Last.upd|x|y", {{"e.txt", "e9"}}});
    Publish(updates);
    Serve({"index.dat", "7-Fixes.upd", "8-More.upd", "9-Last.upd"});
    server->AddBehaviour("/VentaroUpdate/8-More.upd", HttpServerFolder::Behaviour::Drop);
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "a.txt"), "a7");
    EXPECT_FALSE(fs::exists(program / "c.txt"));
    EXPECT_FALSE(fs::exists(program / "8-More.upd"));
    EXPECT_EQ(Read(program / "localupdate.dat"), "6|d|6-Old.upd|x|y\r\n7|d|7-Fixes.upd|Fix^ bonuri|http://info/7\r\n");
    EXPECT_EQ(HistoryLinesWritten().size(), 1u);

    // The server is well again: the next run completes the two.
    server->AddBehaviour("/VentaroUpdate/8-More.upd", HttpServerFolder::Behaviour::Status, "200");
    view = RecordingView();
    ASSERT_FALSE(Start());
    EXPECT_EQ(view.ListLines(Element::lstUpdate), (std::vector<std::string>{"8-More", "9-Last"}));
    ASSERT_TRUE(PressUpdate());
    EXPECT_EQ(Read(program / "c.txt"), "c8");
    EXPECT_EQ(Read(program / "e.txt"), "e9");
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
    EXPECT_EQ(HistoryLinesWritten().size(), 3u);
}

} // namespace
