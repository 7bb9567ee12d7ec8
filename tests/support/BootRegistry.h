#pragma once

#include <filesystem>
#include <memory>

// A registry for one test of the updater in which nothing is yet left for the boot: on POSIX
// a store of its own in the folder (VENTARO_REGISTRY_DIR, for as long as this lives); on
// Windows the registry of the test program's own Wine prefix, from which the pending file
// operations and the RunOnce values are removed when this is made. So on Windows a test
// program that uses it runs alone in a prefix of its own, one test after the other.
class BootRegistry {
public:
    explicit BootRegistry(const std::filesystem::path& folder);
    ~BootRegistry();
    BootRegistry(const BootRegistry&) = delete;
    BootRegistry& operator=(const BootRegistry&) = delete;

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};
