#include "platform/WholeFile.h"

#include "support/ChildProcess.h"
#include "support/Preloaded.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(WholeFile, ReplaceKeepsPermissionsAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    auto file = folder.Write("list.dat", "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    ASSERT_TRUE(ReplaceFileAtomically(file, std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadWholeFile(file), std::string("new\0bytes", 9));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(WholeFile, NewFilesAreReadableByAll)
{
    TempFolder folder;
    ASSERT_TRUE(ReplaceFileAtomically(folder / "new.dat", ""));
    EXPECT_EQ(fs::status(folder / "new.dat").permissions() & fs::perms::all, fs::perms(0644));
}

// Neither is an empty or a short file.
TEST(WholeFile, AFolderOrAReadErrorIsNoContent)
{
    TempFolder folder;
    EXPECT_EQ(ReadWholeFile(folder.Path()), std::nullopt);
    // Its first page is never mapped: reading it fails with EIO.
    EXPECT_EQ(ReadWholeFile("/proc/self/mem"), std::nullopt);
}

// A rename that may not outlive a power cut is not reported as done.
TEST(WholeFile, AFolderThatCannotBeFlushedFailsTheReplacement)
{
    TempFolder folder;
    fs::path file = folder.Write("list.dat", "old");
    ChildSetup setup{.variables = PreloadVariables(FLUSH_RECORDER)};
    EXPECT_EQ(RunProgram({TEST_PROGRAM, "replace", file.string(), "new"}, setup).exitCode, 0);
    setup.variables.push_back("VENTARO_FAIL_FOLDER_SYNC=1");
    EXPECT_EQ(RunProgram({TEST_PROGRAM, "replace", file.string(), "newer"}, setup).exitCode, 1);
}

TEST(WholeFile, ANewFileIsNeverWrittenThroughALinkAndFailsWithTheSystemsReason)
{
    TempFolder folder;
    EXPECT_EQ(WriteNewFile(folder / "new.bin", std::string("a\0b", 3)), std::nullopt);
    auto target = folder.Write("target.txt", "untouched");
    fs::create_symlink(target, folder / "link");
    EXPECT_EQ(WriteNewFile(folder / "new.bin", "again"), std::strerror(EEXIST));
    EXPECT_EQ(WriteNewFile(folder / "link", "through"), std::strerror(EEXIST));
    EXPECT_EQ(ReadWholeFile(target), "untouched");
    EXPECT_EQ(WriteNewFile(folder / "missing" / "file", "x"), std::strerror(ENOENT));
}

TEST(WholeFile, ALinkNamedAsALeftoverIsKept)
{
    TempFolder folder;
    fs::create_directory(folder / "sub");
    fs::create_symlink(folder / "sub", folder / ".l.vtmp-linked");
    RemoveReplacementLeftovers(folder.Path());
    EXPECT_TRUE(fs::is_symlink(folder / ".l.vtmp-linked"));
}

// Sets the process's umask for one test and puts the old one back afterwards.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
    ~ScopedUmask() { umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

size_t EntriesIn(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

fs::perms PermissionsOf(const fs::path& file)
{
    return fs::status(file).permissions();
}

TEST(UnflushedFile, NewFileIsWrittenUnderTheUmask)
{
    TempFolder folder;
    ScopedUmask mask(027);
    ASSERT_TRUE(WriteFileUnflushed((folder / "new.emf").c_str(), std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadWholeFile(folder / "new.emf"), std::string("new\0bytes", 9));
    EXPECT_EQ(PermissionsOf(folder / "new.emf"), fs::perms(0640));
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

struct KeptModeCase {
    const char* name;
    mode_t old;
    mode_t mask;
};

class UnflushedReplacement : public testing::TestWithParam<KeptModeCase> {};

TEST_P(UnflushedReplacement, KeepsTheOldPermissionsAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    fs::path file = folder.Write("picture.emf", "an older picture");
    fs::permissions(file, fs::perms(GetParam().old));
    ScopedUmask mask(GetParam().mask);

    ASSERT_TRUE(WriteFileUnflushed(file.c_str(), "new"));
    EXPECT_EQ(ReadWholeFile(file), "new");
    EXPECT_EQ(PermissionsOf(file), fs::perms(GetParam().old));
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, UnflushedReplacement,
    testing::Values(KeptModeCase{"AsTheUmaskGives", 0644, 022}, KeptModeCase{"WiderThanTheUmask", 0666, 022},
        KeptModeCase{"OwnerOnly", 0600, 022}, KeptModeCase{"ReadOnly", 0444, 077},
        KeptModeCase{"Executable", 0755, 077}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnflushedFile, AReplacedFileNeverShowsOtherPermissions)
{
    TempFolder folder;
    fs::path file = folder.Write("picture.emf", "old");
    fs::permissions(file, fs::perms(0644));
    // The temporary file is created 0600: its permissions must be mended before it takes
    // the old file's place, or a reader sees them for a moment.
    ScopedUmask mask(077);

    std::atomic<bool> done{false};
    int looks = 0;
    int wrong = 0;
    std::thread reader([&] {
        while (!done) {
            struct stat status {};
            if (stat(file.c_str(), &status) == 0) {
                ++looks;
                wrong += (status.st_mode & 07777) != 0644;
            }
        }
    });
    bool written = true;
    for (int i = 0; i < 200; ++i)
        written = WriteFileUnflushed(file.c_str(), "picture " + std::to_string(i)) && written;
    done = true;
    reader.join();

    EXPECT_TRUE(written);
    EXPECT_GT(looks, 0);
    EXPECT_EQ(wrong, 0);
}

TEST(UnflushedFile, AReaderOfTheOldFileKeepsReadingItWhole)
{
    TempFolder folder;
    fs::path file = folder.Write("picture.emf", "the old picture, whole");
    int old = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old, 0);

    ASSERT_TRUE(WriteFileUnflushed(file.c_str(), "new"));
    char bytes[64] = {};
    ssize_t got = read(old, bytes, sizeof bytes);
    close(old);
    EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<size_t>(got) : 0), "the old picture, whole");
    EXPECT_EQ(ReadWholeFile(file), "new");
}

// The writer remembers the names it found in use; what others do to a name between two
// writes must still be seen.
TEST(UnflushedFile, ANameWrittenAgainAndAgainFollowsWhatOthersDidToIt)
{
    TempFolder folder;
    const fs::path file = folder / "picture.emf";
    ScopedUmask mask(022);
    struct Step {
        const char* meanwhile;
        std::function<void()> change;
        bool written;
        fs::perms mode;
    };
    const Step steps[] = {
        {"nothing: a new name", [] {}, true, fs::perms(0644)},
        {"nothing: the name in use", [] {}, true, fs::perms(0644)},
        {"made owner-only", [&] { fs::permissions(file, fs::perms(0600)); }, true, fs::perms(0600)},
        {"deleted", [&] { fs::remove(file); }, true, fs::perms(0644)},
        {"made executable", [&] { fs::permissions(file, fs::perms(0755)); }, true, fs::perms(0755)},
        {"made a folder", [&] { fs::remove(file); fs::create_directory(file); }, false, fs::perms::none},
        {"made a link to nothing", [&] { fs::remove(file); fs::create_symlink("gone", file); }, true, fs::perms(0644)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.meanwhile);
        step.change();
        const std::string picture = std::string("after ") + step.meanwhile;
        ASSERT_EQ(WriteFileUnflushed(file.c_str(), picture), step.written);
        if (step.written) {
            EXPECT_FALSE(fs::is_symlink(file));
            EXPECT_EQ(ReadWholeFile(file), picture);
            EXPECT_EQ(PermissionsOf(file), step.mode);
        } else {
            EXPECT_TRUE(fs::is_directory(file));
        }
        EXPECT_EQ(EntriesIn(folder.Path()), 1u);
    }
}

} // namespace
