#include "source/PackageDownloadFixture.h"

#include <functional>

namespace {

namespace fs = std::filesystem;
using Behaviour = HttpServerFolder::Behaviour;

TEST_F(PackageDownload, WhatArrivedIsKeptBesideAnAbsentPackage)
{
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(folder.Read("7.upd.partial"), Package.substr(0, 60'000));
    std::optional<PartialDownload> kept = ReadPartialDownload(target);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->url, server->Url("/VentaroUpdate/7.upd"));
    EXPECT_EQ(kept->totalSize, 100'000);
    EXPECT_TRUE(kept->etag.starts_with('"')) << kept->etag;
    EXPECT_FALSE(kept->lastModified.empty());
}

// What the server holds and plays at the second download, and what that download asks.
struct SecondDownload {
    const char* name;
    // Changes the server; returns the package as it then stands.
    std::function<std::string(HttpServerFolder&)> change;
    // The requests the download makes, and whether it is shown from where it went on.
    std::size_t requests;
    bool resumed;
};

void PrintTo(const SecondDownload& second, std::ostream* out) { *out << second.name; }

class SecondDownloads : public PackageDownload, public testing::WithParamInterface<SecondDownload> {};

TEST_P(SecondDownloads, EndWithThePackageByteForByte)
{
    std::string expected = GetParam().change(*server);

    DownloadResult result = Get("/VentaroUpdate/7.upd");

    ASSERT_TRUE(result.arrived) << result.reason;
    EXPECT_EQ(folder.Read("7.upd"), expected);
    EXPECT_FALSE(fs::exists(folder / "7.upd.partial"));
    EXPECT_FALSE(fs::exists(folder / "7.upd.partial.validator"));

    std::vector<HttpServerFolder::Request> requests = LaterRequests();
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

std::string Unchanged(HttpServerFolder&)
{
    return Package;
}

std::string IgnoringRange(HttpServerFolder& server)
{
    server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::IgnoreRange);
    return Package;
}

// Published anew with other bytes and so another ETag.
std::string Republished(HttpServerFolder& server, std::size_t size)
{
    std::string changed = Bytes(size, 2);
    server.AddFile("/VentaroUpdate/7.upd", changed);
    return changed;
}

std::string RepublishedAndGivenAsRange(HttpServerFolder& server)
{
    server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::IgnoreIfRange);
    return Republished(server, 100'000);
}

std::string ShrunkAndGivenAsRange(HttpServerFolder& server)
{
    server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::IgnoreIfRange);
    return Republished(server, 50'000);
}

std::string WrongRange(HttpServerFolder& server)
{
    server.AddBehaviour("/VentaroUpdate/7.upd", Behaviour::WrongRange);
    return Package;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondDownloads,
    testing::Values(SecondDownload {"RestAskedForAndAppended", Unchanged, 1, true},
                    SecondDownload {"ServerIgnoringRangeSendsItWhole", IgnoringRange, 1, false},
                    SecondDownload {"RepublishedPackageStartedOver",
                                    [](HttpServerFolder& server) { return Republished(server, 120'000); }, 1, false},
                    SecondDownload {"RepublishedPackageGivenAsRangeStartedOver", RepublishedAndGivenAsRange, 2, false},
                    SecondDownload {"ShrunkPackageGivenAsRangeStartedOver", ShrunkAndGivenAsRange, 2, false},
                    SecondDownload {"WrongContentRangeStartedOver", WrongRange, 2, false}),
    [](const testing::TestParamInfo<SecondDownload>& info) { return std::string(info.param.name); });

TEST_F(PackageDownload, KeptPartIsNotResumedFromAnotherSource)
{
    server->AddFile("/Other/7.upd", Package);
    DownloadResult result = Get("/Other/7.upd");
    ASSERT_TRUE(result.arrived) << result.reason;
    EXPECT_EQ(folder.Read("7.upd"), Package);
    ASSERT_EQ(LaterRequests().size(), 1u);
    EXPECT_EQ(LaterRequests()[0].Header("Range"), "");
}

TEST_F(PackageDownload, KeptPartSurvivesAnErrorAnswerAndResumesAfterIt)
{
    server->AddBehaviour("/VentaroUpdate/7.upd", Behaviour::Status, "503");
    EXPECT_FALSE(Get("/VentaroUpdate/7.upd").arrived);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(folder.Read("7.upd.partial"), Package.substr(0, 60'000));

    server->RemoveBehaviour("/VentaroUpdate/7.upd");
    ASSERT_TRUE(Get("/VentaroUpdate/7.upd").arrived);
    EXPECT_EQ(folder.Read("7.upd"), Package);
    EXPECT_EQ(LaterRequests().back().Header("Range"), "bytes=60000-");
}

} // namespace
