// Sources signed with --sign: every file gets a signature the updater's check accepts.
#include "PublishingFixture.h"

#include "platform/WholeFile.h"
#include "update/source/SignatureCheck.h"
#include "update/source/TrustedComment.h"

#include <ctime>

namespace {

namespace fs = std::filesystem;

class SignedSource : public Publishing {
protected:
    void SetUp() override
    {
        ChildSetup setup{.output = work / "keys.out", .errors = work / "keys.err"};
        if (RunProgram({"minisign", "-G", "-W", "-p", (work / "shop.pub").string(), "-s", key.string()}, setup).exitCode != 0)
            GTEST_SKIP() << "minisign is not installed, or made no key pair";
        std::string pub = ReadWholeFile(work / "shop.pub").value_or("");
        publicKey = ParsePublicKey(pub.substr(pub.find('\n') + 1)).key.value();
        PackageFile("packages/one/readme.txt", "notes");
        PackageFile("Update_New.exe", "#!/bin/sh\n", 0755);
    }

    std::vector<fs::path> Published(const CapturedRun& outcome) const
    {
        std::vector<fs::path> files;
        std::istringstream lines(outcome.output);
        for (std::string line; std::getline(lines, line);)
            files.push_back(line);
        return files;
    }

    fs::path key = work / "shop.key";
    PublicKey publicKey;
    const std::string description = "[updater]\nprogram = Update_New.exe\nversion = 1.0.0.1\n"
                                    "[update 1]\ndate = 1\npackage = 1-Bonuri.upd\nfolder = packages/one\n";
    const std::vector<fs::path> files = {root / "CheckInternet.txt", source / "1-Bonuri.upd", source / "update_new.zip",
                                         source / "updatever.dat", source / "index.dat"};
};

// Each signature names its file and the time it was made, so that a till takes neither a file
// in place of another nor a list older than one it took.
TEST_F(SignedSource, EveryFileHasASignatureThatVerifies)
{
    const std::uint64_t before = static_cast<std::uint64_t>(std::time(nullptr));
    CapturedRun outcome = Publish(description, {"--sign", key.string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    std::vector<fs::path> expected;
    for (const fs::path& file : files) {
        expected.push_back(file);
        expected.push_back(file.string() + ".minisig");
        SignatureCheck check = VerifyFileSignature(publicKey, file, file.string() + ".minisig");
        EXPECT_TRUE(check.ok) << file << ": " << check.reason;
        TrustedComment comment = ReadTrustedComment(check.trustedComment);
        EXPECT_EQ(comment.file, file.filename().string());
        EXPECT_GE(comment.timestamp.value_or(0), before) << check.trustedComment;
    }
    EXPECT_EQ(Published(outcome), expected);
}

TEST_F(SignedSource, AnUnsignedRunLeavesNoSignatureThatNoLongerMatches)
{
    ASSERT_EQ(Publish(description, {"--sign", key.string()}).exitCode, 0);
    CapturedRun outcome = Publish(description);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(Published(outcome), files);
    for (const fs::path& file : files)
        EXPECT_FALSE(fs::exists(file.string() + ".minisig")) << file;
}

TEST_F(SignedSource, AKeyThatCannotSignStopsBeforeTheList)
{
    work.Write("broken.key", "not a key\n");
    CapturedRun outcome = Publish(description, {"--sign", (work / "broken.key").string()});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errors.find("mkupdatesource: cannot sign " + (root / "CheckInternet.txt").string() +
                                  ": minisign ended with exit code"),
              std::string::npos)
        << outcome.errors;
    EXPECT_FALSE(fs::exists(source / "index.dat"));
}

} // namespace
