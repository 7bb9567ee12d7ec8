/*
 * Publishes the sample source, then serves it and opens a display; the tills made afterwards use
 * that server and display, so SetUp must have passed first.
 */
#include "WineEndToEnd.h"

#include "e2e/Installed.h"

void WineEndToEnd::SetUp()
{
    // The skip leaves only this function, so a derived SetUp has to check IsSkipped() itself.
    for (const char* program : {"Xvfb", "nginx", "wine"})
        if (!Installed(program))
            GTEST_SKIP() << "needs " << program << " (Debian packages xvfb, nginx, wine64)";
    ASSERT_TRUE(source.Publish()) << source.Errors();
    nginx = std::make_unique<NginxServer>(NginxServer::Settings {.root = source.Root(), .slowPath = slowPath_, .slowRate = slowRate_});
    ASSERT_TRUE(nginx->Started()) << nginx->Failure();
    ASSERT_TRUE(display.Started()) << "no X display came up";
}

std::unique_ptr<WineTill> WineEndToEnd::NewTill() const
{
    auto till = std::make_unique<WineTill>(nginx->SourceUrl(), display);
    // ASSERT cannot stand in a function returning a value: a failed till is still returned.
    EXPECT_EQ(till->Failure(), "");
    return till;
}

DrivenUpdater::Ending WineEndToEnd::InstallOffered(const WineTill& till, const std::vector<std::string>& variables) const
{
    WineUpdater updater(till, {}, variables);
    return updater.InstallOffered();
}

TillContents WineEndToEnd::CleanInstall() const
{
    std::unique_ptr<WineTill> till = NewTill();
    DrivenUpdater::Ending ending = InstallOffered(*till);
    EXPECT_EQ(ending.end.exitCode, 0) << "the clean install did not end by itself";
    return till->Contents();
}
