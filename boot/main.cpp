#include "boot/BootActions.h"

#include "platform/RegistryStore.h"

#include <charconv>
#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view Usage = "usage: ventaro-boot [--time-out SECONDS]\n"
                                   "Carries out the file operations and registrations left for the next boot;\n"
                                   "a library's DllRegisterServer is ended after SECONDS (30).\n";

// The seconds of "--time-out SECONDS", from 1 to an hour; nothing for anything else.
std::optional<std::chrono::seconds> TimeOutOf(int argc, char** argv)
{
    if (argc == 1)
        return DefaultRegistrationTimeOut;
    if (argc != 3 || std::string_view(argv[1]) != "--time-out")
        return std::nullopt;
    std::string_view text = argv[2];
    int seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > 3600)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

} // namespace

// Run once at boot: the file operations the updater left first, then the registrations.
int main(int argc, char** argv)
{
    std::optional<std::chrono::seconds> timeOut = TimeOutOf(argc, argv);
    if (!timeOut) {
        std::cerr << Usage;
        return 2;
    }
    // The store says which files to move and which libraries to load, so a store that users
    // the boot may not trust could change is not followed.
    if (PathTrust trust = TrustOfStore(); !trust.trusted) {
        std::cerr << "ventaro-boot: the registry store " << RegistryFolder().string()
                  << " may be changed by other users (" << trust.reason << "); nothing was carried out\n";
        return 1;
    }
    bool filesDone = CarryOutPendingFileOperations(std::cout, std::cerr);
    bool registrationsDone = CarryOutRunOnce(std::cout, std::cerr, *timeOut);
    return filesDone && registrationsDone ? 0 : 1;
}
