#include "packaging/Packaged.h"

#include "platform/WholeFile.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Step {
    std::vector<std::string> command;
    fs::path folder;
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

} // namespace

const BuiltPackage& Package()
{
    static const BuiltPackage built = BuildPackage();
    return built;
}

CapturedRun RunIn(const TempFolder& work, const std::vector<std::string>& command, const std::vector<std::string>& variables,
                  std::chrono::seconds limit)
{
    return RunCaptured(command, work.Path(), {.variables = variables}, limit);
}

unsigned ModeOf(const fs::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

void Packaged::SetUp()
{
    ASSERT_TRUE(Package().failure.empty()) << Package().failure;
    ASSERT_EQ(RunIn(work, {"dpkg-deb", "-x", Package().deb.string(), root.string()}).exitCode, 0) << work.Read("run.err");
    ASSERT_EQ(RunIn(work, {"dpkg-deb", "-e", Package().deb.string(), control.string()}).exitCode, 0) << work.Read("run.err");
}

CapturedRun Packaged::Maintain(const std::string& script, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {(control / script).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunIn(work, command,
                 {"DPKG_ROOT=" + root.string(), std::string("PATH=") + FAKE_ADMIN_FOLDER + ":/usr/sbin:/usr/bin:/sbin:/bin",
                  "FAKE_ADMIN_LOG=" + (work / "admin.log").string()});
}

void Installed::SetUp()
{
    Packaged::SetUp();
    if (HasFatalFailure())
        return;
    CapturedRun installed = Maintain("postinst", {"configure"});
    ASSERT_EQ(installed.exitCode, 0) << installed.errors;
}
