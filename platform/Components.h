#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

// Components are shared libraries that register themselves through an exported
// "DllRegisterServer" taking no arguments and returning a status, below 0 for a failure.

// How a registration ended.
struct ComponentRegistration {
    enum class Outcome {
        NotAComponent, // no loadable library, or one without the entry point
        Registered,    // the entry point returned success
        Failed,        // it returned a failure
        NotStarted,    // the process that was to register it could not be made
        Ended,         // that process ended without an answer (the library crashed or exited)
        TimedOut,      // the entry point had not returned in time, and its process was ended
    };
    Outcome outcome = Outcome::NotAComponent;
    // What the entry point returned, for Registered and Failed.
    std::int32_t status = 0;

    // Whether there was an entry point, which was called: whether the file is a component.
    bool EntryPointCalled() const { return outcome != Outcome::NotAComponent && outcome != Outcome::NotStarted; }
};

// Loads the library, calls its "DllRegisterServer" (on Windows with OLE initialised on the
// calling thread, as RegSvr32 calls it) and releases the library.
ComponentRegistration RegisterComponent(const std::filesystem::path& file);

// The same in a process of its own, which is ended when the entry point has not returned
// within the limit, so that a component that never returns holds up nothing else. To be
// called from a program of one thread. POSIX only, for ventaro-boot: on Windows the
// registrations left for the boot are RunOnce values the system runs itself.
ComponentRegistration RegisterComponentApart(const std::filesystem::path& file, std::chrono::milliseconds limit);

// Why a registration did not succeed, in a few words ("DllRegisterServer returned
// 0x80004005"); empty when it did.
std::string RegistrationFailure(const ComponentRegistration& registration);

// Whether an extracted file belongs in the system folder, judged on the whole path in
// lower case without "msvcr80.dll", "msvcp80.dll" and "msvcm80.dll": a path holding
// ".dll" when the file has an entry point (which loads it and calls that entry point),
// else a path holding ".ocx".
bool IsSystemComponent(const std::filesystem::path& file);
