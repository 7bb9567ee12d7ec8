#include "platform/TemporaryFile.h"

#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(TemporaryFile, IsReadableByItsOwnerOnly)
{
    TempFolder folder;
    ScopedVariable temporary("TMPDIR", folder.Path().string());
    TemporaryFile file("tfp", "BELUN\r\n");
    ASSERT_FALSE(file.Path().empty());
    EXPECT_EQ(fs::status(file.Path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
