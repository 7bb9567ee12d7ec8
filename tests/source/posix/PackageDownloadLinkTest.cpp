#include "source/PackageDownloadFixture.h"

namespace fs = std::filesystem;

namespace {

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

} // namespace
