#include "WinePrefix.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* Wine = "/usr/lib/wine/wine64";

} // namespace

WinePrefix::WinePrefix(std::filesystem::path folder) : folder_(std::move(folder))
{
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    ready_ = std::filesystem::exists(folder_ / "system.reg") ||
             (RunWine({Wine, "wineboot", "--init"}) && RunWine({"wineserver", "-w"}));
}

WinePrefix::~WinePrefix()
{
    EndServer();
}

std::vector<std::string> WinePrefix::Variables() const
{
    return {"WINEPREFIX=" + folder_.string(), "WINEDEBUG=-all",
            // No desktop integration, no Mono or Gecko installers asked for.
            "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
}

bool WinePrefix::RunWine(const std::vector<std::string>& arguments)
{
    ChildSetup setup{.variables = Variables()};
    return RunProgram(arguments, setup, std::chrono::seconds(120)).exitCode == 0;
}

void WinePrefix::EndServer()
{
    RunWine({"wineserver", "-k"});
    RunWine({"wineserver", "-w"});
}

bool WinePrefix::SetValue(const std::string& key, const std::string& name, const std::string& data)
{
    bool set = RunWine({Wine, "reg", "add", key, "/v", name, "/t", "REG_SZ", "/d", data, "/f"});
    EndServer();
    return set;
}

bool WinePrefix::MapComPort(unsigned port, const std::string& device)
{
    return SetValue("HKLM\\Software\\Wine\\Ports", "COM" + std::to_string(port), device);
}

CapturedRun WinePrefix::Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& folder, std::vector<std::string> variables,
                            std::chrono::milliseconds limit)
{
    std::vector<std::string> command = {WINE_RUN, program.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = Variables();
    environment.insert(environment.end(), variables.begin(), variables.end());
    return RunCaptured(command, folder, {.variables = environment}, limit);
}

ChildProcess WinePrefix::Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                               ChildSetup setup)
{
    std::vector<std::string> command = {WINE_RUN, program.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = Variables();
    environment.insert(environment.end(), setup.variables.begin(), setup.variables.end());
    setup.variables = environment;
    return ChildProcess(command, setup);
}

CapturedRun WinePrefix::RunBuiltIn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                                   const std::vector<std::string>& variables, std::chrono::milliseconds limit)
{
    std::vector<std::string> command = {Wine};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = variables;
    for (const std::string& own : Variables()) {
        std::string name = own.substr(0, own.find('=') + 1);
        if (std::none_of(variables.begin(), variables.end(), [&](const std::string& given) { return given.starts_with(name); }))
            environment.push_back(own);
    }
    return RunCaptured(command, folder, {.variables = environment}, limit);
}

std::string WindowsPathOf(const std::filesystem::path& path)
{
    std::string text = "Z:" + path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

WinePrefix& Prefix()
{
    static WinePrefix prefix(std::filesystem::path(WINE_PREFIXES) / "programs");
    return prefix;
}

// Without a window manager each window that closes costs Wine two seconds of waiting for one;
// on its own desktop none is waited for, and the windows have their frames.
WinePrefix& DesktopPrefix()
{
    static WinePrefix prefix(std::filesystem::path(WINE_PREFIXES) / "desktop");
    static bool ownDesktop = prefix.SetValue("HKCU\\Software\\Wine\\Explorer\\Desktops", "Default", "1024x768") &&
                             prefix.SetValue("HKCU\\Software\\Wine\\Explorer", "Desktop", "Default");
    EXPECT_TRUE(ownDesktop) << "the prefix's desktop could not be set";
    return prefix;
}
