#include "source/MinisignKeys.h"
#include "startup/SourceRun.h"

#include "update/source/PartialDownload.h"

#include <gtest/gtest.h>

#include <random>

namespace {

namespace fs = std::filesystem;
using Behaviour = HttpServerFolder::Behaviour;

// Package downloads of update runs from a web server, dropped and finished by a later run.
class ResumedPackages : public SourceRun {
protected:
    ResumedPackages() : SourceRun(SourceKind::Http) {}

    void SetUp() override
    {
        ASSERT_TRUE(server) << "no test server could be had";
        WriteSourceSettings(std::nullopt);
    }

    // A package of one member of incompressible bytes, large enough for many pieces.
    std::string LargePackage(int number)
    {
        std::mt19937 random(static_cast<unsigned>(number));
        std::string& content = members[number];
        content.assign(300'000, '\0');
        for (char& byte : content)
            byte = static_cast<char>(random());
        fs::path built = root / ("large-" + std::to_string(number) + ".upd");
        WritePackage(built, {{std::to_string(number) + ".upd.txt", content}});
        return Read(built);
    }

    void DropAt60(const std::string& package)
    {
        server->AddBehaviour("/VentaroUpdate/" + package, Behaviour::Drop, "60");
    }

    // The requests for the file, oldest first.
    std::vector<HttpServerFolder::Request> RequestsFor(const std::string& name) const
    {
        std::vector<HttpServerFolder::Request> requests = server->Requests();
        std::erase_if(requests, [&](const auto& request) { return request.target != "/VentaroUpdate/" + name; });
        return requests;
    }

    // The first download percentage the run showed after it began to fetch a package.
    int FirstPackagePercent() const
    {
        auto asked = std::find(view.calls.begin(), view.calls.end(), "SetText statUp Descarc update ...");
        const std::string shown = "SetText UpdateCaption Update Ventaro [ Descarcare ";
        auto caption = std::find_if(asked, view.calls.end(), [&](const std::string& call) { return call.starts_with(shown); });
        return caption == view.calls.end() ? -1 : std::stoi(caption->substr(shown.size()));
    }

    bool Kept(const std::string& package) const
    {
        return fs::exists(program / (package + ".partial")) && fs::exists(program / (package + ".partial.validator"));
    }

    // The member of each large package.
    std::map<int, std::string> members;
};

class DroppedPackages : public ResumedPackages, public testing::WithParamInterface<bool> {};

TEST_P(DroppedPackages, AreFinishedByTheNextRunFromWhereTheyEnded)
{
    bool signedSource = GetParam();
    if (signedSource && !Keys().Available())
        GTEST_SKIP() << "minisign is not installed, or made no key pair";
    if (signedSource)
        WriteSourceSettings(Keys().KeyLine("a"));
    std::string package = LargePackage(1);
    Publish("index.dat", "1|01.02.2024|1.upd|Update 1||\r\n");
    Publish("1.upd", package);
    if (signedSource) {
        PublishSignature("index.dat", "a");
        PublishSignature("1.upd", "a");
    }
    DropAt60("1.upd");
    std::size_t dropAt = package.size() * 60 / 100;

    ASSERT_TRUE(StartAndUpdate());
    EXPECT_EQ(view.messages.back().text, "Eroare extractare !");
    EXPECT_FALSE(fs::exists(program / "1.upd"));
    EXPECT_EQ(fs::file_size(program / "1.upd.partial"), dropAt);
    EXPECT_TRUE(Kept("1.upd"));
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");

    server->RemoveBehaviour("/VentaroUpdate/1.upd");
    NewProcess();
    ASSERT_TRUE(StartAndUpdate());

    EXPECT_EQ(view.messages.back().text, "Update complet !");
    std::vector<HttpServerFolder::Request> requests = RequestsFor("1.upd");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(dropAt) + "-");
    EXPECT_TRUE(requests[1].Header("If-Range").starts_with('"')) << requests[1].Header("If-Range");
    EXPECT_GE(FirstPackagePercent(), 60);
    EXPECT_EQ(Read(program / "1.upd.txt"), members[1]);
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|01.02.2024|1.upd|Update 1||\r\n");
    EXPECT_FALSE(fs::exists(program / "1.upd.partial"));
    EXPECT_FALSE(fs::exists(program / "1.upd.partial.validator"));
    EXPECT_EQ(ProgramFilesEndingIn(".minisig"), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Sources, DroppedPackages, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Signed" : "Unsigned"); });

TEST_F(ResumedPackages, KeptPartsOfPackagesNoLongerOfferedAreForgottenWhenARunRecords)
{
    Publish("index.dat", "1|01.02.2024|1.upd|Update 1||\r\n2|01.02.2024|2.upd|Update 2||\r\n");
    Publish("1.upd", PackageBytes(1));
    Publish("2.upd", LargePackage(2));
    DropAt60("2.upd");
    // Left by a package an older list offered, and a file of the program's own.
    WritePartialDownload(program / "0.upd", {server->Url("/VentaroUpdate/0.upd"), 1000, "\"0\"", ""});
    std::ofstream(program / "0.upd.partial", std::ios::binary) << "part of 0";
    std::ofstream(program / "notes.partial", std::ios::binary) << "not a download";

    ASSERT_TRUE(StartAndUpdate());
    EXPECT_EQ(Read(program / "localupdate.dat"), "1|01.02.2024|1.upd|Update 1||\r\n");
    EXPECT_TRUE(Kept("2.upd"));
    EXPECT_FALSE(fs::exists(program / "0.upd.partial"));
    EXPECT_FALSE(fs::exists(program / "0.upd.partial.validator"));
    EXPECT_EQ(Read(program / "notes.partial"), "not a download");

    Publish("index.dat", "1|01.02.2024|1.upd|Update 1||\r\n2|01.02.2024|Sters|||\r\n3|01.02.2024|3.upd|Update 3||\r\n");
    Publish("3.upd", PackageBytes(3));
    NewProcess();
    ASSERT_TRUE(StartAndUpdate());
    EXPECT_EQ(Read(program / "3.upd.txt"), "from 3.upd");
    EXPECT_FALSE(fs::exists(program / "2.upd.partial"));
    EXPECT_FALSE(fs::exists(program / "2.upd.partial.validator"));
}

} // namespace
