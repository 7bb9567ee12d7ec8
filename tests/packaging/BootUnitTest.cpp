// The package's boot unit: judged by systemd's own tools, and shown to let ventaro-boot carry
// out what the updater left, in the sandbox the unit sets.
#include "packaging/Packaged.h"

#include "support/ScopedVariable.h"

#include "platform/BootMoves.h"
#include "platform/RegistryEditor.h"
#include "platform/RegistryStore.h"
#include "platform/WholeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path UnitFile = "usr/lib/systemd/system/ventaro-boot.service";
constexpr std::string_view RunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The unit's User= and Group= do not exist here: a user of the group 65534 stands in for
// them, and files left by user 65534, another member, for what the till's users leave.
const std::string BootUser = "12345";
const std::string TillGroup = "65534";

struct Setting {
    std::string key;
    std::string value;
};

// The settings of the unit's [Service] section, in their order.
std::vector<Setting> ServiceSettings(const std::string& unit)
{
    std::vector<Setting> settings;
    bool inService = false;
    std::istringstream lines(unit);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('[')) {
            inService = line == "[Service]";
            continue;
        }
        size_t equals = line.find('=');
        if (inService && !line.starts_with('#') && equals != std::string::npos)
            settings.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
    return settings;
}

// The value with each absolute path that the scratch root holds moved into it, also after a
// "-" (a path that may be missing) or a "NAME=" (a variable).
std::string InRoot(const std::string& value, const fs::path& root)
{
    std::istringstream words(value);
    std::string moved;
    for (std::string word; words >> word;) {
        size_t slash = word.find('/');
        if (slash != std::string::npos && (slash == 0 || word[slash - 1] == '-' || word[slash - 1] == '=')
            && fs::exists(root / word.substr(slash + 1)))
            word = word.substr(0, slash) + (root / word.substr(slash + 1)).string();
        moved += (moved.empty() ? "" : " ") + word;
    }
    return moved;
}

std::vector<std::string> Words(const std::string& value)
{
    std::istringstream words(value);
    std::vector<std::string> list;
    for (std::string word; words >> word;)
        list.push_back(word);
    return list;
}

class BootUnit : public Installed {
protected:
    std::vector<Setting> Settings() const { return ServiceSettings(ReadWholeFile(root / UnitFile).value_or("")); }

    std::string Value(const std::string& key) const
    {
        for (const Setting& setting : Settings())
            if (setting.key == key)
                return setting.value;
        return "";
    }

    fs::path Program() const { return InRoot(Value("ExecStart"), root); }
    fs::path System() const { return root / "usr/local/lib/ventaro"; }
    fs::path Store() const { return root / "var/lib/ventaro/registry"; }

    // What an update run leaves for the boot: Ventaro.exe in use, its new version beside it,
    // and a component to register; written by a member of the till's group.
    void LeaveForTheBoot()
    {
        ScopedVariable store{"VENTARO_REGISTRY_DIR", Store().string()};
        work.Write("root/opt/ventaro/Ventaro.exe", "old");
        work.Write("root/opt/ventaro/Ventaro.exe_temp", "new");
        ASSERT_TRUE(ScheduleReplaceAtBoot((programFolder / "Ventaro.exe_temp").string(), (programFolder / "Ventaro.exe").string()));
        fs::copy_file(REGISTERING_COMPONENT, System() / "grid.ocx");
        RegistryEditor editor;
        ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
        ASSERT_TRUE(editor.WriteRegistryValue("OrvexUpdateDll1", "RegSvr32.exe /s \"" + (System() / "grid.ocx").string() + "\"", RegSz));
        editor.CloseRegistryKey();
        // The postinst's chgrp was a stand-in: the folders get the group here.
        const gid_t group = static_cast<gid_t>(std::stoi(TillGroup));
        for (const fs::path& shared : {programFolder, Store(), System()}) {
            ASSERT_EQ(chown(shared.c_str(), 0, group), 0);
            for (const auto& entry : fs::directory_iterator(shared)) {
                ASSERT_EQ(chown(entry.path().c_str(), 65534, group), 0);
                fs::permissions(entry.path(), fs::perms(0664));
            }
        }
        fs::permissions(work.Path(), fs::perms(0755));
    }

    void ExpectCarriedOut(const CapturedRun& booted)
    {
        ScopedVariable store{"VENTARO_REGISTRY_DIR", Store().string()};
        EXPECT_EQ(booted.exitCode, 0) << booted.output << booted.errors;
        EXPECT_EQ(work.Read("root/opt/ventaro/Ventaro.exe"), "new");
        EXPECT_FALSE(fs::exists(programFolder / "Ventaro.exe_temp"));
        EXPECT_TRUE(ReadPendingFileOperations().empty());
        EXPECT_TRUE(ReadRegistry(RegistryRoot::LocalMachine).file.ValueNames(KeyPath(RegistryRoot::LocalMachine, RunOnce)).empty());
        EXPECT_EQ(ReadWholeFile(System() / "marks"), "registered\n");
    }

    // The variables the unit sets, and where the test component notes its registration.
    std::vector<std::string> Variables() const
    {
        std::vector<std::string> variables = {"VENTARO_TEST_MARK=" + (System() / "marks").string()};
        for (const Setting& setting : Settings())
            if (setting.key == "Environment")
                variables.push_back(InRoot(setting.value, root));
        return variables;
    }
};

TEST_F(BootUnit, SystemdFindsItRightAndItsExposureLow)
{
    // verify also looks for the program the unit starts, which lies in the scratch root.
    std::string unit = ReadWholeFile(root / UnitFile).value_or("");
    const std::string start = "ExecStart=" + Value("ExecStart");
    ASSERT_NE(unit.find(start), std::string::npos) << unit;
    unit.replace(unit.find(start), start.size(), "ExecStart=" + Program().string());
    const fs::path verifiable = work.Write("verify/ventaro-boot.service", unit);
    CapturedRun verified = RunIn(work, {"systemd-analyze", "verify", verifiable.string()});
    EXPECT_EQ(verified.exitCode, 0) << verified.errors;
    EXPECT_EQ(verified.output + verified.errors, "");

    CapturedRun judged = RunIn(work, {"systemd-analyze", "security", "--offline=yes", (root / UnitFile).string()});
    const std::string overall = "Overall exposure level for ventaro-boot.service: ";
    size_t at = judged.output.find(overall);
    ASSERT_NE(at, std::string::npos) << judged.output << judged.errors;
    double exposure = std::stod(judged.output.substr(at + overall.size()));
    EXPECT_LE(exposure, 2.0) << judged.output;
}

// A system call ventaro-boot made, as strace writes it: the process, the call and its
// arguments.
struct Call {
    std::string name;
    std::string line;
};

std::vector<Call> CallsOf(const std::string& trace)
{
    static const std::regex call(R"(^\d+\s+([a-z0-9_]+)\((.*)$)");
    std::vector<Call> calls;
    std::istringstream lines(trace);
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, match, call))
            calls.push_back({match[1], line});
    return calls;
}

// The system calls of a set of systemd's ("@system-service"), with the sets it holds.
class SystemCallSets {
public:
    explicit SystemCallSets(const std::string& listing)
    {
        std::string current;
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word;
            if (!(words >> word) || word.starts_with('#'))
                continue;
            if (line.starts_with('@'))
                current = word;
            else if (!current.empty())
                sets_[current].push_back(word);
        }
    }

    std::set<std::string> Calls(const std::string& name) const
    {
        if (!name.starts_with('@'))
            return {name};
        std::set<std::string> calls;
        auto found = sets_.find(name);
        if (found != sets_.end())
            for (const std::string& member : found->second)
                calls.merge(Calls(member));
        return calls;
    }

    bool Known(const std::string& name) const { return sets_.contains(name); }

private:
    std::map<std::string, std::vector<std::string>> sets_;
};

// What the calls did that the setting forbids; empty when nothing.
using Judge = std::function<std::string(const std::vector<Call>&)>;

Judge NoCallMatching(const std::string& pattern)
{
    return [pattern](const std::vector<Call>& calls) {
        const std::regex forbidden(pattern);
        for (const Call& call : calls)
            if (std::regex_search(call.line, forbidden))
                return call.line;
        return std::string();
    };
}

// ventaro-boot run with the unit's settings, as far as bubblewrap and setpriv stand in for
// systemd here: the file system read-only but for the unit's ReadWritePaths, private /tmp
// and devices, no network, no capabilities, as a user of the till's group; under strace,
// whose record of every call shows that the settings that work through the kernel's filters
// (SystemCallFilter and its like) would have let each of them through.
TEST_F(BootUnit, ItsSandboxLetsTheBootCarryOutAMoveAndARegistration)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to make the sandbox and to run as the unit's user";
    for (const char* tool : {"/usr/bin/bwrap", "/usr/bin/strace", "/usr/bin/setpriv"})
        if (!fs::exists(tool))
            GTEST_SKIP() << "needs " << tool;
    LeaveForTheBoot();
    if (HasFatalFailure())
        return;
    CapturedRun listing = RunIn(work, {"systemd-analyze", "syscall-filter"});
    ASSERT_EQ(listing.exitCode, 0) << listing.errors;
    const SystemCallSets sets(listing.output);

    std::vector<std::string> readOnly;
    std::vector<std::string> sandbox;
    std::vector<fs::path> writable;
    std::vector<std::string> identity = {"/usr/bin/setpriv", "--reuid=" + BootUser, "--regid=" + TillGroup, "--clear-groups"};
    // Allowed when a filter is set, whatever the filter says.
    std::set<std::string> allowed = sets.Calls("@default");
    std::set<std::string> denied;
    std::map<std::string, Judge> judges;
    mode_t umaskOfUnit = 022;
    auto add = [](std::vector<std::string>& to, std::initializer_list<std::string> words) { to.insert(to.end(), words); };
    for (const Setting& setting : Settings()) {
        const std::string& key = setting.key;
        const std::string& value = setting.value;
        if (key == "Type" || key == "ExecStart" || key == "Environment" || key == "TimeoutStartSec") {
            // What is started, with what, for how long: below.
        } else if (key == "User" || key == "Group") {
            EXPECT_EQ(value, "ventaro") << key;
        } else if (key == "UMask") {
            umaskOfUnit = static_cast<mode_t>(std::stoul(value, nullptr, 8));
        } else if (key == "ProtectSystem") {
            EXPECT_EQ(value, "strict");
            readOnly = {"--ro-bind", "/", "/"};
        } else if (key == "ReadWritePaths") {
            for (const std::string& path : Words(InRoot(value, root)))
                writable.push_back(path.substr(path.starts_with('-') ? 1 : 0));
        } else if (key == "NoNewPrivileges") {
            add(identity, {"--no-new-privs"});
        } else if (key == "CapabilityBoundingSet") {
            EXPECT_EQ(value, "");
            add(identity, {"--bounding-set=-all"});
        } else if (key == "AmbientCapabilities") {
            EXPECT_EQ(value, "");
            add(identity, {"--inh-caps=-all"});
        } else if (key == "ProtectHome") {
            add(sandbox, {"--tmpfs", "/home", "--tmpfs", "/root", "--tmpfs", "/run/user"});
        } else if (key == "PrivateTmp") {
            add(sandbox, {"--perms", "01777", "--tmpfs", "/tmp", "--perms", "01777", "--tmpfs", "/var/tmp"});
        } else if (key == "PrivateDevices" || key == "DevicePolicy") {
            add(sandbox, {"--dev", "/dev"});
        } else if (key == "PrivateNetwork" || key == "IPAddressDeny") {
            add(sandbox, {"--unshare-net"});
        } else if (key == "PrivateIPC" || key == "RemoveIPC") {
            add(sandbox, {"--unshare-ipc"});
        } else if (key == "ProtectHostname") {
            add(sandbox, {"--unshare-uts"});
        } else if (key == "ProtectProc" || key == "ProcSubset" || key == "ProtectKernelTunables"
                   || key == "ProtectControlGroups" || key == "PrivateMounts") {
            // A mount namespace of its own, a fresh /proc, and /sys read-only with the rest.
            add(sandbox, {"--proc", "/proc"});
        } else if (key == "SystemCallFilter") {
            const bool deny = value.starts_with('~');
            for (const std::string& name : Words(value.substr(deny ? 1 : 0))) {
                EXPECT_TRUE(!name.starts_with('@') || sets.Known(name)) << name;
                (deny ? denied : allowed).merge(sets.Calls(name));
            }
        } else if (key == "RestrictAddressFamilies") {
            EXPECT_EQ(value, "AF_UNIX");
            judges[key] = NoCallMatching(R"(^\d+\s+socket\((?!AF_UNIX))");
        } else if (key == "RestrictNamespaces") {
            judges[key] = NoCallMatching(R"(CLONE_NEW|^\d+\s+(unshare|setns)\()");
        } else if (key == "RestrictRealtime") {
            judges[key] = NoCallMatching(R"(SCHED_(FIFO|RR|DEADLINE))");
        } else if (key == "RestrictSUIDSGID") {
            judges[key] = NoCallMatching(R"(^\d+\s+(f?chmod(at)?|mkdir(at)?|open(at)?)\(.*\b0?[2467][0-7]{3}\))");
        } else if (key == "LockPersonality") {
            judges[key] = NoCallMatching(R"(^\d+\s+personality\((?!0xffffffff))");
        } else if (key == "KeyringMode") {
            judges[key] = NoCallMatching(R"(^\d+\s+(add_key|keyctl|request_key)\()");
        } else if (key == "SystemCallErrorNumber" || key == "SystemCallArchitectures" || key == "ProtectClock"
                   || key == "ProtectKernelModules" || key == "ProtectKernelLogs") {
            // Their calls are among those the filter denies; the architecture is this one.
        } else {
            ADD_FAILURE() << "the sandbox here does not stand in for " << key << "=" << value;
        }
    }
    ASSERT_FALSE(readOnly.empty()) << "the unit does not make the system read-only";
    const fs::path trace = work / "trace";
    fs::create_directory(trace);
    fs::permissions(trace, fs::perms::all);
    writable.push_back(trace);
    // The scratch root lies in /tmp, which the sandbox's own /tmp hides: the folders above
    // what the boot needs are made again there, the superuser's and open to all to read,
    // and what it needs is bound into them.
    std::vector<fs::path> hidden;
    for (size_t i = 0; i + 1 < sandbox.size(); ++i)
        if (sandbox[i] == "--tmpfs")
            hidden.push_back(sandbox[i + 1]);
    auto isHidden = [&](const fs::path& folder) {
        return std::any_of(hidden.begin(), hidden.end(), [&](const fs::path& mount) {
            fs::path inside = folder.lexically_relative(mount);
            return !inside.empty() && inside != "." && *inside.begin() != "..";
        });
    };
    std::set<fs::path> above;
    std::vector<fs::path> needed = writable;
    needed.push_back(Program().parent_path());
    for (const fs::path& path : needed)
        for (fs::path folder = path.parent_path(); isHidden(folder); folder = folder.parent_path())
            above.insert(folder);
    for (const fs::path& folder : above)
        add(sandbox, {"--perms", "0755", "--dir", folder.string()});
    add(sandbox, {"--ro-bind", Program().parent_path().string(), Program().parent_path().string()});
    for (const fs::path& path : writable)
        add(sandbox, {"--bind", path.string(), path.string()});

    std::vector<std::string> command = {"/usr/bin/bwrap", "--die-with-parent", "--new-session"};
    command.insert(command.end(), readOnly.begin(), readOnly.end());
    command.insert(command.end(), sandbox.begin(), sandbox.end());
    command.push_back("--");
    command.insert(command.end(), identity.begin(), identity.end());
    // The unit's environment alone, as systemd gives a service.
    add(command, {"/usr/bin/env", "-i", "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"});
    std::vector<std::string> variables = Variables();
    command.insert(command.end(), variables.begin(), variables.end());
    add(command, {"/usr/bin/strace", "-f", "-qq", "-o", (trace / "calls").string(), Program().string()});

    mode_t before = umask(umaskOfUnit);
    CapturedRun booted = RunIn(work, command, {}, std::chrono::seconds(300));
    umask(before);

    ExpectCarriedOut(booted);
    std::vector<Call> calls = CallsOf(work.Read("trace/calls"));
    ASSERT_FALSE(calls.empty()) << work.Read("trace/calls");
    std::set<std::string> made;
    for (const Call& call : calls)
        made.insert(call.name);
    for (const std::string& name : made)
        EXPECT_TRUE(allowed.contains(name) && !denied.contains(name)) << name << " is not let through by SystemCallFilter";
    for (const auto& [key, judge] : judges)
        EXPECT_EQ(judge(calls), "") << "against " << key;
}

TEST_F(BootUnit, SystemdRunsItAndItCarriesOutAMoveAndARegistration)
{
    if (!fs::exists("/run/systemd/system"))
        GTEST_SKIP() << "systemd is not the init system here (there is no /run/systemd/system), so no service can be "
                        "started; the sandbox test stands in";
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to start a system service";
    LeaveForTheBoot();
    if (HasFatalFailure())
        return;
    std::vector<std::string> command = {"systemd-run", "--wait", "--pipe", "--quiet", "--collect"};
    for (const Setting& setting : Settings()) {
        if (setting.key == "ExecStart")
            continue;
        std::string value = setting.key == "User" ? BootUser : setting.key == "Group" ? TillGroup : InRoot(setting.value, root);
        command.insert(command.end(), {"-p", setting.key + "=" + value});
    }
    // Its private /tmp hides the scratch root, which lies in the test's: the folders the unit
    // names are bound into it.
    for (const fs::path& folder : {programFolder, Store(), System()})
        command.insert(command.end(), {"-p", "BindPaths=" + folder.string()});
    command.insert(command.end(), {"-p", "BindReadOnlyPaths=" + Program().parent_path().string(), "-p",
                                   "Environment=VENTARO_TEST_MARK=" + (System() / "marks").string(), "--",
                                   Program().string()});
    ExpectCarriedOut(RunIn(work, command, {}, std::chrono::seconds(300)));
}

} // namespace
