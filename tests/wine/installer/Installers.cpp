/*
 * Makes installers by running the CMake packaging script as a child process, and runs msiexec, reg
 * and Windows programs in a Wine prefix that belongs to one test. VersionedFiles fills the folder
 * that MakeInstaller hands to the script, and the msi that results is what tests pass to
 * FreshPrefix::Msiexec. A run counter in FreshPrefix names the log files, which is how Log finds
 * the latest one.
 */
#include "Installers.h"

#include "platform/WholeFile.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

MadeInstaller MakeInstaller(const fs::path& work, const std::string& version, const fs::path& files, const Signing& signing)
{
    MadeInstaller made{work / ("Ventaro-" + version + ".msi"), {}, work / ("msi-" + version) / "files"};
    // The definitions have to stand before -P, or the script does not see them. Without signing,
    // the SIGN_ values are passed empty.
    std::vector<std::string> command = {CMAKE_COMMAND,
                                        "-D", "WIXL=" WIXL,
                                        "-D", "MSIBUILD=" MSIBUILD,
                                        "-D", "OSSLSIGNCODE=" OSSLSIGNCODE,
                                        "-D", "WXS=" INSTALLER_DESCRIPTION,
                                        "-D", "FILES=" + files.string(),
                                        "-D", "RUNTIME_DLLS=libwinpthread-1.dll",
                                        "-D", "SETTINGS=" SENDER_SETTINGS,
                                        "-D", "VERSION=" + version,
                                        "-D", "WORK=" + made.packed.parent_path().string(),
                                        "-D", "OUTPUT=" + made.msi.string(),
                                        "-D", "SIGN_CERTIFICATE=" + signing.certificate.string(),
                                        "-D", "SIGN_KEY=" + signing.key.string(),
                                        "-D", "SIGN_TIMESTAMP_URL=" + signing.timestampUrl,
                                        "-D", "SIGN_PASSWORD_FILE=" + signing.passwordFile.string(),
                                        "-P", MAKE_MSI_SCRIPT};
    CapturedRun run = RunCaptured(command, work);
    // An exit code of 0 is not enough, the msi must exist too. Tests read an empty failure as
    // success.
    if (run.exitCode != 0 || !fs::is_regular_file(made.msi))
        made.failure = run.output + run.errors;
    return made;
}

fs::path VersionedProgram(const std::string& version)
{
    return fs::path(VERSIONED_PROGRAMS) / ("versioned-" + version + ".exe");
}

fs::path VersionedFiles(const fs::path& folder, const std::string& version)
{
    fs::path files = folder / ("files-" + version);
    fs::create_directories(files);
    for (const char* program : {"update.exe", "tillpost.exe", "Barmark.dll"})
        fs::copy_file(VersionedProgram(version), files / program, fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(WINDOWS_BIN) / "libwinpthread-1.dll", files / "libwinpthread-1.dll",
                  fs::copy_options::overwrite_existing);
    return files;
}

FreshPrefix::FreshPrefix(const std::string& name) : folder_(fs::path(WINE_PREFIXES) / name)
{
    // A prefix kept by an earlier failed run has the same path; left there, its files and registry
    // would leak into this run.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    wine_ = std::make_unique<WinePrefix>(folder_);
}

FreshPrefix::~FreshPrefix()
{
    // The prefix is let go before its folder is deleted or reported. HasFailure speaks of the test
    // now running, so a FreshPrefix belongs inside a test's body.
    wine_.reset();
    if (!testing::Test::HasFailure()) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    } else {
        std::printf("The Wine prefix is kept in %s\n", folder_.c_str());
    }
}

CapturedRun FreshPrefix::Msiexec(const std::vector<std::string>& arguments, const std::vector<std::string>& variables)
{
    std::vector<std::string> command = {"msiexec"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Counted before LogFile() is called: the first run writes msiexec-1.log, and Log() reads that
    // same name until the next run.
    ++runs_;
    command.insert(command.end(), {"/l*v", WindowsPathOf(LogFile())});
    return wine_->RunBuiltIn(command, folder_, variables, std::chrono::seconds(300));
}

std::string FreshPrefix::Log() const
{
    // The log is in UTF-16 when msiexec writes it whole; its ASCII bytes are enough here.
    std::string log = ReadWholeFile(LogFile()).value_or("");
    // In UTF-16 an ASCII "A" is the bytes 41 00; without the zeros plain text remains to search.
    std::erase(log, '\0');
    return log;
}

CapturedRun FreshPrefix::Run(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& folder,
                             const std::vector<std::string>& variables)
{
    return wine_->Run(program, arguments, folder, variables);
}

fs::path FreshPrefix::LogFile() const
{
    return folder_ / ("msiexec-" + std::to_string(runs_) + ".log");
}

std::string FreshPrefix::Registry(const std::string& key)
{
    return wine_->RunBuiltIn({"reg", "query", key, "/s"}, folder_).output;
}
