#include "install/RollbackFixture.h"

#include "support/HeldFiles.h"
#include "support/ScopedVariable.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The REGEDIT4 store of the registry in a folder that cannot be made: a file stands where it
// would be.
INSTANTIATE_TEST_SUITE_P(
    Store, PutBackFaults,
    ::testing::Values(PutBackFault{"InUseAndNoStoreForTheBoot",
                                   [](const fs::path& program) { HoldFileInUse(program / "b.txt"); },
                                   [](const fs::path& root) -> std::shared_ptr<void> {
                                       std::ofstream(root / "not a folder", std::ios::binary) << "";
                                       return std::make_shared<ScopedVariable>(
                                           "VENTARO_REGISTRY_DIR", TextOf(root / "not a folder/registry"));
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy's name in the new store is held before the store is made: the stand-in for files in
// use on POSIX holds names, Windows only files that are open.
TEST_F(RollbackTest, AFileWhoseCopyCannotBeKeptIsNotReplacedAndItsUpdateFails)
{
    ShowDebugList();
    HoldFileInUse(program / "tmpRollBack.new/a.txt");
    Publish({{"1|d|1-First.upd|x|y", {{"new.txt", "n2"}, {"a.txt", "a2"}}}});
    ASSERT_FALSE(Start());
    ASSERT_TRUE(PressUpdate());
    ReleaseHeldFiles();
    EXPECT_EQ(Read(program / "a.txt"), "a1");
    EXPECT_FALSE(fs::exists(program / "a.txt_temp"));
    std::vector<std::string> lines = DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Can't keep a copy of the file " + TextOf(program / "a.txt")), lines.end());
    EXPECT_NE(std::find(view.messages.begin(), view.messages.end(),
                        MessageBoxText{"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"}),
              view.messages.end());
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    EXPECT_FALSE(fs::exists(RollbackIndexFile(program)));
}

} // namespace
