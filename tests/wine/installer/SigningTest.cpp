// The installer and its programs signed with a code-signing certificate made for the test,
// checked by osslsigncode as a reader of the signatures.
#include "Installers.h"

#include "platform/WholeFile.h"
#include "support/Eventually.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> SignedPrograms = {"update.exe", "tillpost.exe", "Barmark.dll"};

// Makes a signing certificate for each test, which a test passes to MakeInstaller through signing,
// changed first where it needs a password or time stamps. Verify checks a file against that same
// certificate.
class Signed : public testing::Test {
protected:
    void SetUp() override { MakeCertificate(signing.certificate, signing.key, "Ventaro test signer", "codeSigning"); }

    // A certificate made for the test: for code signing, or for time stamps.
    void MakeCertificate(const fs::path& certificate, const fs::path& key, const std::string& name, const std::string& use)
    {
        // The certificate signs itself and so serves as its own authority when verifying. The use
        // becomes its extended key usage, which sets what it may sign.
        CapturedRun made = RunCaptured({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                        "/CN=" + name, "-addext", "extendedKeyUsage=" + use, "-keyout", key.string(), "-out",
                                        certificate.string()},
                                       work.Path());
        ASSERT_EQ(made.exitCode, 0) << made.errors;
    }

    CapturedRun Verify(const fs::path& file, std::vector<std::string> options = {})
    {
        // The extra options go last; the time-stamp test uses them to name the authority of its
        // time stamps.
        std::vector<std::string> command = {OSSLSIGNCODE, "verify", "-CAfile", signing.certificate.string(), "-in", file.string()};
        command.insert(command.end(), options.begin(), options.end());
        return RunCaptured(command, work.Path());
    }

    // The files as the installer holds them, unpacked by msitools' own reader.
    fs::path Unpacked(const MadeInstaller& installer)
    {
        // The folder is the same at each call, so a second installer unpacked in one test would
        // mix its files with the first one's.
        fs::path folder = work / "unpacked";
        CapturedRun run = RunCaptured({"msiextract", "-C", folder.string(), installer.msi.string()}, work.Path());
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return folder / "Ventaro";
    }

    TempFolder work;
    // Needs work, which must stay declared before it. The two files exist only after SetUp; the
    // time-stamp address and password file stay empty, meaning neither is used.
    Signing signing{work / "signer.pem", work / "signer.key"};
};

TEST_F(Signed, TheInstallerAndEveryProgramInItVerifyAgainstTheCertificate)
{
    MadeInstaller installer = MakeInstaller(work.Path(), "1.1.0.0", VersionedFiles(work.Path(), "1.1.0.0"), signing);
    ASSERT_EQ(installer.failure, "");
    CapturedRun verified = Verify(installer.msi);
    EXPECT_EQ(verified.exitCode, 0) << verified.output << verified.errors;
    EXPECT_NE(verified.output.find("Subject: /CN=Ventaro test signer"), std::string::npos) << verified.output;
    // No time stamp was asked for.
    EXPECT_EQ(verified.output.find("Timestamp Server Signature verification"), std::string::npos) << verified.output;
    // Checks the programs as taken out of the msi, since the signature on the msi says nothing of
    // whether each program has one of its own.
    const fs::path unpacked = Unpacked(installer);
    for (const std::string& program : SignedPrograms) {
        CapturedRun run = Verify(unpacked / program);
        EXPECT_EQ(run.exitCode, 0) << program << "\n" << run.output << run.errors;
    }
}

TEST_F(Signed, AKeyWithAPasswordSignsWithThePasswordFromItsFile)
{
    // openssl takes the first line, without its line end, as the password. Signing has to leave
    // out the newline too, or the key does not open.
    work.Write("password.txt", "a till's secret\n");
    CapturedRun encrypted = RunCaptured({"openssl", "pkey", "-in", signing.key.string(), "-aes256", "-passout",
                                         "file:" + (work / "password.txt").string(), "-out", (work / "locked.key").string()},
                                        work.Path());
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.errors;
    // From here signing names only the locked key. It is the same key encrypted, so the
    // certificate still matches it.
    signing.key = work / "locked.key";
    signing.passwordFile = work / "password.txt";
    MadeInstaller installer = MakeInstaller(work.Path(), "1.1.0.0", VersionedFiles(work.Path(), "1.1.0.0"), signing);
    ASSERT_EQ(installer.failure, "");
    EXPECT_EQ(Verify(installer.msi).exitCode, 0);
}

TEST_F(Signed, AFileChangedAfterSigningNoLongerVerifies)
{
    MadeInstaller installer = MakeInstaller(work.Path(), "1.1.0.0", VersionedFiles(work.Path(), "1.1.0.0"), signing);
    ASSERT_EQ(installer.failure, "");
    const fs::path program = Unpacked(installer) / "update.exe";
    std::string bytes = ReadWholeFile(program).value_or("");
    ASSERT_GT(bytes.size(), 0x400u);
    // Flipping a bit changes the byte whatever it held, where writing a fixed value might not:
    // 0x41 becomes 0x40. The length stays the same. The size check above keeps index 1024 within
    // the file.
    bytes[0x400] = static_cast<char>(bytes[0x400] ^ 0x01);
    ASSERT_TRUE(ReplaceFileAtomically(program, bytes));
    EXPECT_NE(Verify(program).exitCode, 0);

    // The installer with one of its settings changed.
    CapturedRun edited = RunCaptured({MSIBUILD, installer.msi.string(), "-q",
                                      "UPDATE `Property` SET `Value` = 'Elsewhere' WHERE `Property` = 'Manufacturer'"},
                                     work.Path());
    // Without this check, an edit that failed would look like a signature that ignores changes.
    ASSERT_EQ(edited.exitCode, 0) << edited.errors;
    EXPECT_NE(Verify(installer.msi).exitCode, 0);
}

TEST_F(Signed, WithoutACertificateNothingIsSigned)
{
    // The signing argument is left out, so the empty default applies although SetUp has made a
    // certificate.
    MadeInstaller installer = MakeInstaller(work.Path(), "1.1.0.0", VersionedFiles(work.Path(), "1.1.0.0"));
    ASSERT_EQ(installer.failure, "");
    EXPECT_NE(Verify(installer.msi).exitCode, 0);
    const fs::path unpacked = Unpacked(installer);
    for (const std::string& program : SignedPrograms)
        EXPECT_NE(Verify(unpacked / program).exitCode, 0) << program;
}

TEST_F(Signed, EverySignatureCarriesATimeStampOfTheServerGiven)
{
    const fs::path server = work / "time-stamps";
    fs::create_directories(server);
    // A certificate apart from the signer's, so verifying needs it named with -TSA-CAfile. Time
    // stamping must be its critical key usage, as the time-stamp protocol demands.
    MakeCertificate(server / "tsa.pem", server / "tsa.key", "Ventaro test time stamps", "critical,timeStamping");
    // The server has to run while MakeInstaller signs, so the object lives to the end of the test.
    ChildProcess stamps({"python3", TIME_STAMP_SERVER_SCRIPT, server.string()}, {.output = work / "stamps.out"});
    std::string port;
    // The server writes its port as a line. Waiting for the newline avoids reading half a number,
    // such as "412" of "41234".
    ASSERT_TRUE(Eventually([&] {
        port = work.Read("stamps.out");
        return port.ends_with("\n");
    })) << "the time-stamp server did not start";
    port.pop_back();
    signing.timestampUrl = "http://127.0.0.1:" + port + "/";

    MadeInstaller installer = MakeInstaller(work.Path(), "1.1.0.0", VersionedFiles(work.Path(), "1.1.0.0"), signing);
    ASSERT_EQ(installer.failure, "");
    const fs::path unpacked = Unpacked(installer);
    for (const fs::path& file : {installer.msi, unpacked / "update.exe", unpacked / "tillpost.exe", unpacked / "Barmark.dll"}) {
        CapturedRun verified = Verify(file, {"-TSA-CAfile", (server / "tsa.pem").string()});
        EXPECT_EQ(verified.exitCode, 0) << file << "\n" << verified.output << verified.errors;
        // The exit code alone proves no time stamp: a signed file without one verifies with 0 too,
        // as the first test here shows. The output has to say it.
        EXPECT_NE(verified.output.find("Timestamp Server Signature verification: ok"), std::string::npos) << file << "\n"
                                                                                                           << verified.output;
    }
}

TEST_F(Signed, ATimeStampServerThatCannotBeReachedMakesNoInstaller)
{
    // A loopback port bound but not listening refuses every connection.
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, which lets the system choose a free one; getsockname then fills in
    // the one chosen, in network byte order.
    ASSERT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
    signing.timestampUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    MadeInstaller installer = MakeInstaller(work.Path(), "1.1.0.0", VersionedFiles(work.Path(), "1.1.0.0"), signing);
    // Held open until the installer has been tried, so that no other program can take the port and
    // answer on it.
    close(socket);
    // The message must name the server, so that a failure for some other reason does not pass for
    // this one.
    EXPECT_NE(installer.failure.find("Connecting to " + signing.timestampUrl), std::string::npos) << installer.failure;
    EXPECT_FALSE(fs::exists(installer.msi));
}

} // namespace
