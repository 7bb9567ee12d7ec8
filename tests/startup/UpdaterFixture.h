#pragma once

#include "startup/FakeProcesses.h"
#include "startup/RecordingView.h"

#include "update/startup/Updater.h"

#include "support/BootRegistry.h"
#include "support/FakeClock.h"
#include "support/ScopedVariable.h"
#include "support/SystemText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A member of a package; one made on a Unix host carries its mode.
struct PackageMember {
    std::string name;
    std::string content;
    std::optional<unsigned> mode = std::nullopt;
};

// A ZIP package of the members, in their order.
void WritePackage(const std::filesystem::path& file, const std::vector<PackageMember>& members);

// An updater in a temporary program folder, with a folder source beside it, a system folder
// and a registry store of its own, a test clock, a recording view and processes that are not
// real. Packages are extracted by the real reader with a step that moves each member into
// place.
class UpdaterFixture : public ::testing::Test {
protected:
    UpdaterFixture();

    // Runs the step and tells how the process ended: nothing when the step returned.
    std::optional<ProcessStopped> Run(const std::function<void()>& step);

    // "App.ini" naming the source and the point-of-sale program, and more lines if given.
    void WriteSettings(const std::string& source, const std::string& more = "");
    // A program carrying a file version.
    static void WriteVersionedProgram(const std::filesystem::path& file, std::array<std::uint16_t, 4> version);

    std::string Read(const std::filesystem::path& file) const;

    TempFolder root;
    std::filesystem::path program = root / "program";
    std::filesystem::path source = root / "source";
    std::filesystem::path system = root / "system";
    BootRegistry registry{root / "registry"};
    FakeClock clock;
    RecordingView view;
    FakeProcesses processes;
    Updater updater;
    // The modes the driver handed over to, in order, and the packages extracted.
    std::vector<std::string> modesEntered;
    std::vector<std::string> extracted;
};
