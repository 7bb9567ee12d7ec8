/*
 * Runs a D-Bus session daemon as a child process and reads the accessible texts of a program's
 * windows over it. The constructor takes the bus address from the file the daemon prints it to.
 * The watched program and the reading script both need that address in their environment to meet
 * on one bus.
 */
#include "e2e/AccessibilityBus.h"

#include <chrono>
#include <filesystem>
#include <thread>

AccessibilityBus::AccessibilityBus()
{
    if (!std::filesystem::exists("/usr/bin/dbus-daemon") || !std::filesystem::exists("/usr/libexec/at-spi-bus-launcher"))
        return;
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string> {"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"},
        ChildSetup {.output = folder_ / "address", .errors = folder_ / "daemon.err"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (daemon_->Running() && std::chrono::steady_clock::now() < deadline) {
        std::string address = folder_.Read("address");
        // The line end tells that the address is whole, since a read may come halfway through the
        // write. If the daemon ends or ten seconds pass first, address_ stays empty and Started()
        // is false.
        if (address.ends_with('\n')) {
            address_ = address.substr(0, address.size() - 1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<std::string> AccessibilityBus::Variables() const
{
    return {"DBUS_SESSION_BUS_ADDRESS=" + address_, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
}

std::string AccessibilityBus::Texts(pid_t process, const std::string& display) const
{
    std::vector<std::string> variables = Variables();
    variables.push_back("DISPLAY=" + display);
    // python3-gi belongs to the system's own python3.
    RunProgram({"/usr/bin/python3", ACCESSIBLE_TEXTS_SCRIPT, std::to_string(process)},
               {.output = folder_ / "texts", .errors = folder_ / "texts.err", .variables = variables},
               std::chrono::seconds(20));
    return folder_.Read("texts");
}

bool AccessibilityBus::Shows(pid_t process, const std::string& display, const std::string& text, int seconds) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Looking comes before the deadline check, so 0 seconds still gives one look.
    for (;;) {
        if (Texts(process, display).find(text) != std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}
