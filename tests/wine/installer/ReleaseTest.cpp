// scripts/release as a maintainer runs it: in a clean clone of the tree (as it stands, with
// what is not committed yet), signed with a certificate made for the test.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string Version = PROJECT_VERSION_TEXT;

// A git repository of its own holding the files of the source tree that git does not ignore.
void CloneTheTree(const TempFolder& work, const fs::path& clone)
{
    // Tracked files and untracked ones that are not ignored. Their contents are copied from the
    // working tree, so uncommitted edits are tested as well.
    CapturedRun listed = RunCaptured({"git", "-C", PROJECT_SOURCE_DIR, "ls-files", "--cached", "--others", "--exclude-standard"},
                                     work.Path());
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    std::istringstream names(listed.output);
    for (std::string name; std::getline(names, name);) {
        const fs::path from = fs::path(PROJECT_SOURCE_DIR) / name;
        // symlink_status looks at the link itself; a link whose target is missing still counts as
        // present and is copied as a link.
        if (!fs::exists(fs::symlink_status(from)))
            continue; // deleted, not committed yet
        fs::create_directories((clone / name).parent_path());
        fs::copy(from, clone / name, fs::copy_options::copy_symlinks);
    }
    // A commit needs a name and an address, which the machine may not have set. Given with -c they
    // hold for one command and change no configuration.
    const std::vector<std::string> identity = {"-c", "user.name=Release test", "-c", "user.email=release@ventaro.example"};
    // The first list names its type because the loop cannot deduce one from nested braces alone.
    for (std::vector<std::string> command : {std::vector<std::string>{"init", "-q"}, {"add", "-A"}, {"commit", "-q", "-m", "The tree"}}) {
        // Both inserts go to the front, so the second one ends up first: git -C CLONE -c
        // user.name=... init -q.
        command.insert(command.begin(), identity.begin(), identity.end());
        command.insert(command.begin(), {"git", "-C", clone.string()});
        CapturedRun run = RunCaptured(command, work.Path());
        ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    }
}

// Gives each test a clone with a single commit and a throwaway certificate, both under a temporary
// folder. The script runs from inside the clone, so its results land in the clone's release folder
// and not in the source tree.
class Release : public testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT inside a helper only leaves the helper; this wrapper makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(CloneTheTree(work, clone));
        // The certificate signs itself, which lets Verify name it as its own authority. -nodes
        // leaves the key without a password, so no prompt can hold up the run.
        CapturedRun made = RunCaptured({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                        "/CN=Ventaro release test", "-addext", "extendedKeyUsage=codeSigning", "-keyout",
                                        key.string(), "-out", certificate.string()},
                                       work.Path());
        ASSERT_EQ(made.exitCode, 0) << made.errors;
    }

    // The default limit leaves time for a full build; the tests of refusals pass a minute, since
    // the script should stop before building.
    CapturedRun Run(const std::vector<std::string>& variables, std::chrono::minutes limit = std::chrono::minutes(30))
    {
        return RunCaptured({(clone / "scripts/release").string()}, work.Path(), {.folder = clone, .variables = variables}, limit);
    }

    CapturedRun Verify(const fs::path& file)
    {
        return RunCaptured({"osslsigncode", "verify", "-CAfile", certificate.string(), "-in", file.string()}, work.Path());
    }

    // The paths below are built from work, and release from clone, in the order of declaration;
    // keep that order.
    TempFolder work;
    fs::path clone = work / "clone";
    fs::path certificate = work / "signer.pem";
    fs::path key = work / "signer.key";
    fs::path release = clone / "release";
};

TEST_F(Release, FromACleanCloneMakesBothPackagesSignedAndListsThem)
{
    CapturedRun made = Run({"VENTARO_SIGN_CERTIFICATE=" + certificate.string(), "VENTARO_SIGN_KEY=" + key.string()});
    // Shows the last 4000 characters of the output: of 10000 it starts at 6000, and a shorter
    // output is shown whole.
    ASSERT_EQ(made.exitCode, 0) << made.output.substr(made.output.size() - std::min<size_t>(made.output.size(), 4000))
                                << made.errors;
    const std::string deb = "ventaro_" + Version + "_amd64.deb";
    const std::string msi = "Ventaro-" + Version + "-x64.msi";
    // The order matters: the sums are joined in it and compared with the script's listing as one
    // text.
    const std::vector<std::string> files = {deb, msi, "windows/Barmark.dll", "windows/tillpost.exe", "windows/update.exe"};
    std::string listing = "Ventaro " + Version + ":\nsigned with " + certificate.string() + ", without a time stamp\n";
    for (const std::string& file : files) {
        // Run inside the release folder with relative names, so that each line reads as the script
        // prints it.
        CapturedRun sum = RunCaptured({"sha256sum", "--", file}, work.Path(), {.folder = release});
        listing += sum.output;
    }
    // Only the end is compared; what the build prints before the listing is free to change.
    EXPECT_TRUE(made.output.ends_with(listing)) << made.output.substr(made.output.size() - std::min<size_t>(made.output.size(), 2000));
    CapturedRun checked = RunCaptured({"sha256sum", "-c", "SHA256SUMS"}, work.Path(), {.folder = release});
    EXPECT_EQ(checked.exitCode, 0) << checked.output << checked.errors;
    // sha256sum -c prints a line for each file it checks, so five lines mean that SHA256SUMS lists
    // as many files as expected above.
    EXPECT_EQ(std::count(checked.output.begin(), checked.output.end(), '\n'), 5) << checked.output;

    CapturedRun lintian = RunCaptured({"lintian", "--fail-on", "error", (release / deb).string()}, work.Path(), {},
                                      std::chrono::minutes(5));
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output << lintian.errors;
    EXPECT_EQ(lintian.output.find("E: "), std::string::npos) << lintian.output;

    // The Debian package is left out, as osslsigncode reads signatures of Windows files only.
    for (const std::string& file : {msi, std::string("windows/update.exe"), std::string("windows/tillpost.exe"),
                                    std::string("windows/Barmark.dll")}) {
        CapturedRun verified = Verify(release / file);
        EXPECT_EQ(verified.exitCode, 0) << file << "\n" << verified.output << verified.errors;
    }
}

TEST_F(Release, IsMadeFromACleanTreeOnlyAndSignedWithBothCertificateAndKey)
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script looks at the tree. One untracked file is enough for a refusal.
    std::ofstream(clone / "notes.txt") << "not committed";
    CapturedRun dirty = Run({}, std::chrono::minutes(1));
    EXPECT_EQ(dirty.exitCode, 1);
    EXPECT_EQ(dirty.errors, "scripts/release: the tree has changes or files git does not know (git status); a release is "
                            "made from a clean tree\n");
    // Clean again, so that the next run is refused for its signing variables alone.
    fs::remove(clone / "notes.txt");

    CapturedRun halfSigned = Run({"VENTARO_SIGN_CERTIFICATE=" + certificate.string()}, std::chrono::minutes(1));
    EXPECT_EQ(halfSigned.exitCode, 2);
    EXPECT_EQ(halfSigned.errors, "scripts/release: signing needs both VENTARO_SIGN_CERTIFICATE and VENTARO_SIGN_KEY\n");
    // Neither refusal may leave a release folder behind.
    EXPECT_FALSE(fs::exists(release));
}

} // namespace
