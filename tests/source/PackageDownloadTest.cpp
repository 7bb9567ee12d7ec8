#include "update/source/Download.h"
#include "update/source/PartialDownload.h"

#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using Behaviour = LoopbackHttpServer::Behaviour;

std::string Bytes(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < size; ++at)
        bytes[at] = static_cast<char>((at * 131 + at / 251 + static_cast<std::size_t>(seed) * 17) % 256);
    return bytes;
}

const std::string Package = Bytes(100'000, 1);

// A package download dropped at 60 %, and what the next download of it makes of the kept part.
class PackageDownload : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Started()) << "python3 could not start the test server";
        server.AddFile("/VentaroUpdate/7.upd", Package);
        server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::Drop, "60");
        DownloadResult dropped = Get("/VentaroUpdate/7.upd");
        ASSERT_FALSE(dropped.arrived);
        server.RemoveBehaviour("/VentaroUpdate/7.upd");
        percents.clear();
        keptEtag = ReadPartialDownload(target).value_or(PartialDownload {}).etag;
    }

    DownloadResult Get(const std::string& path)
    {
        return DownloadPackage(server.Url(path), target, {}, [this](int percent) { percents.push_back(percent); });
    }

    // The requests made since the first download.
    std::vector<LoopbackHttpServer::Request> LaterRequests() const
    {
        std::vector<LoopbackHttpServer::Request> requests = server.Requests();
        requests.erase(requests.begin());
        return requests;
    }

    TempFolder folder;
    LoopbackHttpServer server;
    fs::path target = folder / "7.upd";
    std::vector<int> percents;
    std::string keptEtag;
};

TEST_F(PackageDownload, WhatArrivedIsKeptBesideAnAbsentPackage)
{
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(folder.Read("7.upd.partial"), Package.substr(0, 60'000));
    std::optional<PartialDownload> kept = ReadPartialDownload(target);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->url, server.Url("/VentaroUpdate/7.upd"));
    EXPECT_EQ(kept->totalSize, 100'000);
    EXPECT_TRUE(kept->etag.starts_with('"')) << kept->etag;
    EXPECT_FALSE(kept->lastModified.empty());
}

// Another user of the program folder may put a link where the kept bytes are: what the rest
// of the package is appended to.
TEST_F(PackageDownload, ALinkAtTheKeptBytesIsNotFollowed)
{
    const fs::path outside = folder.Write("outside/file", Package.substr(0, 60'000));
    fs::remove(folder / "7.upd.partial");
    fs::create_symlink(outside, folder / "7.upd.partial");

    DownloadResult result = Get("/VentaroUpdate/7.upd");

    EXPECT_FALSE(result.arrived);
    EXPECT_EQ(result.reason, "Cannot write " + (folder / "7.upd.partial").string());
    EXPECT_EQ(folder.Read("outside/file"), Package.substr(0, 60'000));
    EXPECT_FALSE(fs::exists(target));
}

// What the server holds and plays at the second download, and what that download asks.
struct SecondDownload {
    const char* name;
    // Changes the server; returns the package as it then stands.
    std::function<std::string(LoopbackHttpServer&)> change;
    // The requests the download makes, and whether it is shown from where it went on.
    std::size_t requests;
    bool resumed;
};

void PrintTo(const SecondDownload& second, std::ostream* out) { *out << second.name; }

class SecondDownloads : public PackageDownload, public testing::WithParamInterface<SecondDownload> {};

TEST_P(SecondDownloads, EndWithThePackageByteForByte)
{
    std::string expected = GetParam().change(server);

    DownloadResult result = Get("/VentaroUpdate/7.upd");

    ASSERT_TRUE(result.arrived) << result.reason;
    EXPECT_EQ(folder.Read("7.upd"), expected);
    EXPECT_FALSE(fs::exists(folder / "7.upd.partial"));
    EXPECT_FALSE(fs::exists(folder / "7.upd.partial.validator"));

    std::vector<LoopbackHttpServer::Request> requests = LaterRequests();
    ASSERT_EQ(requests.size(), GetParam().requests);
    EXPECT_EQ(requests[0].Header("Range"), "bytes=60000-");
    EXPECT_EQ(requests[0].Header("If-Range"), keptEtag);
    // A package started over is asked for whole.
    if (requests.size() > 1) {
        EXPECT_EQ(requests[1].Header("Range"), "");
    }

    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    if (GetParam().resumed)
        EXPECT_EQ(percents.front(), 61); // 60512 of 100000 bytes
    else
        EXPECT_LE(percents.front(), 1);
}

std::string Unchanged(LoopbackHttpServer&)
{
    return Package;
}

std::string IgnoringRange(LoopbackHttpServer& server)
{
    server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::IgnoreRange);
    return Package;
}

// Published anew with other bytes and so another ETag.
std::string Republished(LoopbackHttpServer& server, std::size_t size)
{
    std::string changed = Bytes(size, 2);
    server.AddFile("/VentaroUpdate/7.upd", changed);
    return changed;
}

std::string RepublishedAndGivenAsRange(LoopbackHttpServer& server)
{
    server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::IgnoreIfRange);
    return Republished(server, 100'000);
}

std::string ShrunkAndGivenAsRange(LoopbackHttpServer& server)
{
    server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::IgnoreIfRange);
    return Republished(server, 50'000);
}

std::string WrongRange(LoopbackHttpServer& server)
{
    server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::WrongRange);
    return Package;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondDownloads,
    testing::Values(SecondDownload {"RestAskedForAndAppended", Unchanged, 1, true},
                    SecondDownload {"ServerIgnoringRangeSendsItWhole", IgnoringRange, 1, false},
                    SecondDownload {"RepublishedPackageStartedOver",
                                    [](LoopbackHttpServer& server) { return Republished(server, 120'000); }, 1, false},
                    SecondDownload {"RepublishedPackageGivenAsRangeStartedOver", RepublishedAndGivenAsRange, 2, false},
                    SecondDownload {"ShrunkPackageGivenAsRangeStartedOver", ShrunkAndGivenAsRange, 2, false},
                    SecondDownload {"WrongContentRangeStartedOver", WrongRange, 2, false}),
    [](const testing::TestParamInfo<SecondDownload>& info) { return std::string(info.param.name); });

TEST_F(PackageDownload, KeptPartIsNotResumedFromAnotherSource)
{
    server.AddFile("/Other/7.upd", Package);
    DownloadResult result = Get("/Other/7.upd");
    ASSERT_TRUE(result.arrived) << result.reason;
    EXPECT_EQ(folder.Read("7.upd"), Package);
    ASSERT_EQ(LaterRequests().size(), 1u);
    EXPECT_EQ(LaterRequests()[0].Header("Range"), "");
}

TEST_F(PackageDownload, KeptPartSurvivesAnErrorAnswerAndResumesAfterIt)
{
    server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::Status, "503");
    EXPECT_FALSE(Get("/VentaroUpdate/7.upd").arrived);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(folder.Read("7.upd.partial"), Package.substr(0, 60'000));

    server.RemoveBehaviour("/VentaroUpdate/7.upd");
    ASSERT_TRUE(Get("/VentaroUpdate/7.upd").arrived);
    EXPECT_EQ(folder.Read("7.upd"), Package);
    EXPECT_EQ(LaterRequests().back().Header("Range"), "bytes=60000-");
}

} // namespace
