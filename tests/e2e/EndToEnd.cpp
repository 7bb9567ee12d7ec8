/*
 * Builds the fixture in order of need: the source is published before nginx serves its root, and
 * each till takes its address from that nginx, so NewTill and the installs work only after SetUp
 * has passed.
 */
#include "e2e/EndToEnd.h"

namespace fs = std::filesystem;

void EndToEnd::SetUp()
{
    for (const char* program : {"Xvfb", "xdotool", "nginx"})
        if (!Installed(program))
            GTEST_SKIP() << "needs " << program << " (Debian packages xvfb, xdotool, nginx)";
    ASSERT_TRUE(source.Publish()) << source.Errors();
    nginx = std::make_unique<NginxServer>(NginxServer::Settings {.root = source.Root(), .slowPath = slowPath_, .slowRate = slowRate_});
    ASSERT_TRUE(nginx->Started()) << nginx->Failure();
    ASSERT_TRUE(display.Started()) << "no X display came up";
}

std::unique_ptr<Till> EndToEnd::NewTill(const fs::path& within) const
{
    return std::make_unique<Till>(nginx->SourceUrl(), within);
}

RunningUpdater::Ending EndToEnd::InstallOffered(const Till& till, const std::vector<std::string>& variables) const
{
    RunningUpdater updater(till, display, {}, variables);
    return updater.InstallOffered();
}

TillContents EndToEnd::CleanInstall() const
{
    std::unique_ptr<Till> till = NewTill();
    RunningUpdater::Ending ending = InstallOffered(*till);
    // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that returns a
    // value; the contents are returned even after a failure.
    EXPECT_EQ(ending.end.exitCode, 0) << "the clean install did not end by itself";
    return till->Contents();
}
