// The Debian package as a shop installs it: built as packagers build it, checked by lintian,
// unpacked into a scratch root with its postinst run there, and its programs run from it.
#include "support/ChildProcess.h"
#include "support/Eventually.h"
#include "support/TempFolder.h"

#include "platform/Profile.h"
#include "platform/WholeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path LibraryFolder = fs::path("usr/lib") / LIBRARY_ARCHITECTURE;

struct Step {
    std::vector<std::string> command;
    fs::path folder;
};

struct BuiltPackage {
    fs::path deb;
    std::string failure;
};

BuiltPackage BuildPackage()
{
    const fs::path build = PACKAGE_BUILD_DIR;
    const fs::path out = build / "out";
    std::error_code ignored;
    fs::remove_all(out, ignored);
    // GoogleTest and Google Benchmark are kept out: the build must not look for them.
    const std::vector<Step> steps = {
        {{CMAKE_COMMAND, "--preset", "package", "-B", build.string(), "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
          "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"},
         PROJECT_SOURCE_DIR},
        {{CMAKE_COMMAND, "--build", build.string()}, PROJECT_SOURCE_DIR},
        {{CPACK_COMMAND, "-G", "DEB", "-B", out.string()}, build},
    };
    for (const Step& step : steps) {
        ChildSetup setup{.output = build.parent_path() / "package-step.log", .errors = build.parent_path() / "package-step.log",
                         .folder = step.folder};
        if (RunProgram(step.command, setup, std::chrono::minutes(20)).exitCode != 0)
            return {{}, step.command[0] + " " + step.command[1] + " failed:\n" + ReadWholeFile(setup.output).value_or("")};
    }
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb")
            return {entry.path(), {}};
    return {{}, "cpack made no .deb"};
}

const BuiltPackage& Package()
{
    static const BuiltPackage built = BuildPackage();
    return built;
}

CapturedRun RunIn(const TempFolder& work, const std::vector<std::string>& command, const std::vector<std::string>& variables = {},
                  std::chrono::seconds limit = std::chrono::seconds(120))
{
    return RunCaptured(command, work.Path(), {.variables = variables}, limit);
}

unsigned ModeOf(const fs::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class Packaged : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Package().failure.empty()) << Package().failure;
        ASSERT_EQ(RunIn(work, {"dpkg-deb", "-x", Package().deb.string(), root.string()}).exitCode, 0) << work.Read("run.err");
        ASSERT_EQ(RunIn(work, {"dpkg-deb", "-e", Package().deb.string(), control.string()}).exitCode, 0) << work.Read("run.err");
    }

    // Runs a maintainer script on the scratch root, with the administration commands faked.
    CapturedRun Maintain(const std::string& script, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {(control / script).string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunIn(work, command,
                   {"DPKG_ROOT=" + root.string(), std::string("PATH=") + FAKE_ADMIN_FOLDER + ":/usr/sbin:/usr/bin:/sbin:/bin",
                    "FAKE_ADMIN_LOG=" + (work / "admin.log").string()});
    }

    TempFolder work;
    fs::path root = work / "root";
    fs::path control = work / "control";
    fs::path programFolder = root / "opt/ventaro";
};

TEST_F(Packaged, LintianFindsNoError)
{
    CapturedRun outcome = RunIn(work, {"lintian", "--fail-on", "error", Package().deb.string()}, {}, std::chrono::seconds(300));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output << outcome.errors;
    EXPECT_EQ(outcome.output.find("E: "), std::string::npos) << outcome.output;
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
    EXPECT_NE(unit.find("\nUser=ventaro\nGroup=ventaro\nUMask=0002\nExecStart=/usr/libexec/ventaro/ventaro-boot\n"),
              std::string::npos)
        << unit;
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

class Installed : public Packaged {
protected:
    void SetUp() override
    {
        Packaged::SetUp();
        if (HasFatalFailure())
            return;
        CapturedRun installed = Maintain("postinst", {"configure"});
        ASSERT_EQ(installed.exitCode, 0) << installed.errors;
    }
};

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
