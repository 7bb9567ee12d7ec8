#pragma once

#include "update/source/Download.h"
#include "update/source/PartialDownload.h"

#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string Bytes(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < size; ++at)
        bytes[at] = static_cast<char>((at * 131 + at / 251 + static_cast<std::size_t>(seed) * 17) % 256);
    return bytes;
}

inline const std::string Package = Bytes(100'000, 1);

// A package download dropped at 60 %, and what the next download of it makes of the kept part.
class PackageDownload : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(web) << "no test server could be had";
        server = &web->Folder();
        server->AddFile("/VentaroUpdate/7.upd", Package);
        server->AddBehaviour("/VentaroUpdate/7.upd", HttpServerFolder::Behaviour::Drop, "60");
        DownloadResult dropped = Get("/VentaroUpdate/7.upd");
        ASSERT_FALSE(dropped.arrived);
        server->RemoveBehaviour("/VentaroUpdate/7.upd");
        percents.clear();
        keptEtag = ReadPartialDownload(target).value_or(PartialDownload {}).etag;
    }

    DownloadResult Get(const std::string& path)
    {
        return DownloadPackage(server->Url(path), target, {}, [this](int percent) { percents.push_back(percent); });
    }

    // The requests made since the first download.
    std::vector<HttpServerFolder::Request> LaterRequests() const
    {
        std::vector<HttpServerFolder::Request> requests = server->Requests();
        requests.erase(requests.begin());
        return requests;
    }

    TempFolder folder;
    std::unique_ptr<TestHttpServer> web = TestHttpServer::Start();
    HttpServerFolder* server = nullptr;
    std::filesystem::path target = folder / "7.upd";
    std::vector<int> percents;
    std::string keptEtag;
};
