#include "platform/Components.h"

#include "ComponentsFixture.h"

namespace {

TEST_F(ComponentsTest, ARelativePathIsNeverLookedUpInTheLibraryPaths)
{
    // "libc.so.6" can be loaded from the library paths, but no such file is here.
    fs::path here = fs::current_path();
    fs::current_path(folder.Path());
    EXPECT_EQ(RegisterComponent("libc.so.6"), 0);
    Place("local.dll", Content::Registering);
    EXPECT_EQ(RegisterComponent("local.dll"), 1);
    fs::current_path(here);
}

} // namespace
