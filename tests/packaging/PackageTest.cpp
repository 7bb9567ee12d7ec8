// The Debian package as a shop installs it: checked by lintian, unpacked into a scratch root
// with its postinst run there, and its programs run from it.
#include "packaging/Packaged.h"

#include "support/Eventually.h"

#include "platform/Profile.h"
#include "platform/WholeFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path LibraryFolder = fs::path("usr/lib") / LIBRARY_ARCHITECTURE;

TEST_F(Packaged, LintianFindsNoErrorAndNoWarning)
{
    CapturedRun outcome =
        RunIn(work, {"lintian", "--fail-on", "error,warning", Package().deb.string()}, {}, std::chrono::seconds(300));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output << outcome.errors;
    EXPECT_EQ(outcome.output.find("E: "), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("W: "), std::string::npos) << outcome.output;
}

TEST_F(Packaged, LaysItsFilesOutAsDebianExpects)
{
    for (const char* file : {"usr/libexec/ventaro/update.exe", "usr/libexec/ventaro/tillpost", "usr/libexec/ventaro/ventaro-boot",
                             "usr/share/ventaro/tillpost.ini", "usr/bin/ecr-sim", "usr/bin/mkupdatesource", "usr/include/barmark.h",
                             "usr/share/doc/ventaro/README.md", "usr/share/doc/ventaro/copyright", "usr/share/doc/ventaro/changelog.gz",
                             "usr/share/man/man1/mkupdatesource.1.gz", "usr/share/man/man1/tillpost.1.gz",
                             "usr/share/man/man1/ecr-sim.1.gz", "usr/share/man/man8/ventaro-boot.8.gz"})
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    EXPECT_TRUE(fs::is_regular_file(root / LibraryFolder / "libBarmark.so"));
    EXPECT_TRUE(fs::is_regular_file(root / LibraryFolder / "pkgconfig/barmark.pc"));
    // The program folder is the postinst's to make, never the package's.
    EXPECT_FALSE(fs::exists(root / "opt"));
    EXPECT_EQ(fs::read_symlink(root / "usr/bin/tillpost"), "/opt/ventaro/tillpost");
    EXPECT_EQ(fs::read_symlink(root / "usr/bin/ventaro-boot"), "../libexec/ventaro/ventaro-boot");

    std::string unit = ReadWholeFile(root / "usr/lib/systemd/system/ventaro-boot.service").value_or("");
    EXPECT_NE(unit.find("\nUser=ventaro\nGroup=ventaro\nExecStart=/usr/libexec/ventaro/ventaro-boot\n"), std::string::npos)
        << unit;
    EXPECT_NE(unit.find("\nUMask=0002\n"), std::string::npos) << unit;
    EXPECT_EQ(unit.find("/usr/local/bin"), std::string::npos) << unit;
}

TEST_F(Packaged, PostinstFillsTheProgramFolderAndKeepsWhatAnUpdateReplaced)
{
    CapturedRun installed = Maintain("postinst", {"configure"});
    ASSERT_EQ(installed.exitCode, 0) << installed.errors;
    EXPECT_EQ(installed.errors, "");
    EXPECT_EQ(ModeOf(programFolder), 02775u);
    EXPECT_EQ(ModeOf(root / "var/lib/ventaro/registry"), 02775u);
    for (const char* program : {"update.exe", "tillpost"}) {
        EXPECT_EQ(ReadWholeFile(programFolder / program), ReadWholeFile(root / "usr/libexec/ventaro" / program)) << program;
        EXPECT_EQ(ModeOf(programFolder / program), 0755u) << program;
    }
    EXPECT_EQ(ReadWholeFile(programFolder / "tillpost.ini"), ReadWholeFile(root / "usr/share/ventaro/tillpost.ini"));
    EXPECT_EQ(ModeOf(programFolder / "tillpost.ini"), 0664u);
    std::string admin = work.Read("admin.log");
    EXPECT_NE(admin.find("addgroup --system --quiet ventaro\n"), std::string::npos) << admin;
    EXPECT_NE(admin.find("adduser --system --quiet --ingroup ventaro --no-create-home --home /nonexistent ventaro\n"),
              std::string::npos)
        << admin;
    EXPECT_NE(admin.find("chgrp ventaro " + programFolder.string() + "\n"), std::string::npos) << admin;
    EXPECT_NE(admin.find("deb-systemd-helper enable ventaro-boot.service\n"), std::string::npos) << admin;

    // An update replaced tillpost and the shop set up its printer; then a newer package came.
    work.Write("root/opt/ventaro/tillpost", "tillpost from an update");
    work.Write("root/opt/ventaro/tillpost.ini", "[main]\r\nspeed=19200\r\n");
    work.Write("root/usr/libexec/ventaro/update.exe", "update.exe of the newer package");
    CapturedRun upgraded = Maintain("postinst", {"configure", "1.0.0.0"});
    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.errors;
    EXPECT_EQ(upgraded.errors, "ventaro: " + (programFolder / "tillpost").string() + " was replaced since it was installed, so it is kept\n");
    EXPECT_EQ(work.Read("root/opt/ventaro/update.exe"), "update.exe of the newer package");
    EXPECT_EQ(work.Read("root/opt/ventaro/tillpost"), "tillpost from an update");
    EXPECT_EQ(work.Read("root/opt/ventaro/tillpost.ini"), "[main]\r\nspeed=19200\r\n");

    ASSERT_EQ(Maintain("postrm", {"remove"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(programFolder / "update.exe"));
    EXPECT_TRUE(fs::exists(programFolder / "tillpost"));
    ASSERT_EQ(Maintain("postrm", {"purge"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(programFolder / "tillpost.ini"));
    EXPECT_FALSE(fs::exists(root / "var/lib/ventaro/installed"));
    EXPECT_TRUE(fs::exists(programFolder / "tillpost"));
}

// Every member of the till's group may write the program folder: a link one of them plants
// at a name the postinst copies through, or at a name it copies to, must not have root
// write or hand over the file it leads to.
TEST_F(Installed, TheNextConfigureFollowsNoLinkPlantedInTheProgramFolder)
{
    const fs::path outside = work.Write("outside/passwd", "root:x:0:0:root:/root:/bin/bash\n");
    fs::permissions(outside, fs::perms(0644));
    const fs::path notYet = work / "outside/shadow";
    // A newer package, and the shop's settings gone, so that every name is copied in.
    work.Write("root/usr/libexec/ventaro/update.exe", "update.exe of the newer package");
    work.Write("root/usr/libexec/ventaro/tillpost", "tillpost of the newer package");
    fs::remove(programFolder / "tillpost.ini");
    for (const char* name : {"update.exe", "tillpost", "tillpost.ini"})
        fs::create_symlink(outside, programFolder / (std::string(name) + ".dpkg-new"));
    fs::create_symlink(notYet, programFolder / "tillpost.ini");

    CapturedRun upgraded = Maintain("postinst", {"configure", "1.0.0.0"});

    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.errors;
    EXPECT_EQ(upgraded.errors, "");
    EXPECT_EQ(work.Read("outside/passwd"), "root:x:0:0:root:/root:/bin/bash\n");
    EXPECT_EQ(ModeOf(outside), 0644u);
    EXPECT_FALSE(fs::exists(notYet));
    for (const char* program : {"update.exe", "tillpost"}) {
        EXPECT_FALSE(fs::is_symlink(programFolder / program)) << program;
        EXPECT_EQ(ReadWholeFile(programFolder / program), ReadWholeFile(root / "usr/libexec/ventaro" / program)) << program;
        EXPECT_EQ(ModeOf(programFolder / program), 0755u) << program;
    }
    EXPECT_FALSE(fs::is_symlink(programFolder / "tillpost.ini"));
    EXPECT_EQ(ReadWholeFile(programFolder / "tillpost.ini"), ReadWholeFile(root / "usr/share/ventaro/tillpost.ini"));
    EXPECT_EQ(ModeOf(programFolder / "tillpost.ini"), 0664u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(programFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"tillpost", "tillpost.ini", "update.exe"}));
    // What was copied in is what the checksums note, so the next upgrade replaces it again.
    work.Write("root/usr/libexec/ventaro/update.exe", "update.exe of a third package");
    ASSERT_EQ(Maintain("postinst", {"configure", "1.0.0.1"}).exitCode, 0);
    EXPECT_EQ(work.Read("root/opt/ventaro/update.exe"), "update.exe of a third package");
}

TEST_F(Installed, TillpostSendsAReceiptToTheInstalledSimulator)
{
    ChildProcess simulator({(root / "usr/bin/ecr-sim").string(), "--tcp", "0"}, {.output = work / "sim.out"});
    std::string address;
    ASSERT_TRUE(Eventually([&] {
        std::string said = work.Read("sim.out");
        if (!said.starts_with("tcp ") || !said.ends_with("\n"))
            return false;
        address = said.substr(4, said.size() - 5);
        return true;
    })) << work.Read("sim.out");
    ASSERT_TRUE(WriteProfileString(programFolder / "tillpost.ini", "log", "file", (work / "check.ini").string()));
    work.Write("receipt.txt", "BELUN\nPSOME TEXT HERE\nT0000010000 TOTAL\nEND BELUN\n");

    CapturedRun sent = RunIn(work, {(programFolder / "tillpost").string(), (work / "receipt.txt").string(), "0", address});
    EXPECT_EQ(sent.exitCode, 0) << sent.errors;
    EXPECT_EQ(work.Read("check.ini"), "[check]\r\nnumber=00001\r\n");
}

TEST_F(Installed, DrawEan13IsCalledFromACProgramBuiltWithPkgConfig)
{
    const std::vector<std::string> pkgConfig = {"PKG_CONFIG_LIBDIR=" + (root / LibraryFolder / "pkgconfig").string(), "PATH=/usr/bin:/bin"};
    CapturedRun flags = RunIn(work, {"pkg-config", "--cflags", "--libs", "barmark"}, pkgConfig);
    ASSERT_EQ(flags.exitCode, 0) << flags.errors;
    CapturedRun libdir = RunIn(work, {"pkg-config", "--variable=libdir", "barmark"}, pkgConfig);
    ASSERT_EQ(libdir.exitCode, 0) << libdir.errors;
    EXPECT_EQ(fs::weakly_canonical(libdir.output.substr(0, libdir.output.find('\n'))), fs::weakly_canonical(root / LibraryFolder));

    work.Write("consumer.c", "#include <barmark.h>\n\nint main(int argc, char** argv)\n{\n"
                             "    return argc == 2 && DrawEan13(\"590123412345\", argv[1]) == 1 ? 0 : 1;\n}\n");
    std::vector<std::string> compile = {CMAKE_C_COMPILER, (work / "consumer.c").string(), "-o", (work / "consumer").string()};
    std::istringstream words(flags.output);
    for (std::string word; words >> word;)
        compile.push_back(word);
    compile.push_back("-Wl,-rpath," + (root / LibraryFolder).string());
    CapturedRun built = RunIn(work, compile);
    ASSERT_EQ(built.exitCode, 0) << built.errors;

    CapturedRun drawn = RunIn(work, {(work / "consumer").string(), (work / "picture.emf").string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.errors;
    std::string picture = work.Read("picture.emf");
    ASSERT_GE(picture.size(), 44u);
    EXPECT_EQ(picture.substr(40, 4), " EMF");
}

TEST_F(Installed, TheUpdaterEndsWithNothingToInstallAndWithoutItsSource)
{
    // An empty source made by the installed mkupdatesource.
    work.Write("empty.txt", "# nothing published yet\n");
    ASSERT_EQ(RunIn(work, {(root / "usr/bin/mkupdatesource").string(), (work / "empty.txt").string(), (work / "server").string()}).exitCode, 0);
    const std::vector<std::string> variables = {"VENTARO_SYSTEM_DIR=" + (work / "system").string(),
                                                "VENTARO_REGISTRY_DIR=" + (work / "registry").string(), "PATH=/usr/bin:/bin"};
    for (const fs::path& source : {work / "server/VentaroUpdate", work / "nowhere"}) {
        ASSERT_TRUE(WriteProfileString(programFolder / "App.ini", "Update", "AdresaUpdate", source.string()));
        ASSERT_TRUE(WriteProfileString(programFolder / "App.ini", "Update", "EroareInternet", "0"));
        CapturedRun outcome = RunIn(work, {(programFolder / "update.exe").string()}, variables, std::chrono::seconds(60));
        EXPECT_TRUE(outcome.exitCode.has_value()) << source << ": did not end by itself; " << outcome.errors;
    }
}

} // namespace
