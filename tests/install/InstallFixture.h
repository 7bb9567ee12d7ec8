#pragma once

#include "startup/UpdaterFixture.h"

#include "update/install/Installation.h"

#include <filesystem>
#include <string>
#include <vector>

// An updater whose modes are the real installation: the update run, the rollback and the
// extraction through the installation rules, from a folder source beside the program folder.
class InstallFixture : public UpdaterFixture {
protected:
    InstallFixture();

    struct Published {
        std::string record; // the list record: number|date|package|details|link[|revision]
        std::vector<PackageMember> members;
    };

    // Writes the source's list and each record's package.
    void Publish(const std::vector<Published>& updates);

    // The start: the driver, which leaves the window with the offered updates.
    std::optional<ProcessStopped> Start(const std::string& commandLine = "");
    // The click of Update, which ends the program.
    std::optional<ProcessStopped> PressUpdate();
    std::optional<ProcessStopped> StartAndUpdate();

    // Debug lines are kept while the debug list is shown.
    void ShowDebugList() { view.SetVisible(Element::List1, true); }
    std::vector<std::string> DebugLines() const { return view.ListLines(Element::List1); }

    // How often a test component registered itself.
    int Registrations() const;
    // A copy of a built test component (a loadable library) under the name.
    static void CopyComponent(const char* built, const std::filesystem::path& to);
    static std::string ComponentBytes(const char* built);

    // The data of a value under RunOnce, its NUL included; empty when there is none.
    static std::string RunOnceValue(const std::string& name);

    ScopedVariable registrationMarks{"VENTARO_TEST_MARK", TextOf(root / "marks")};
    Installation installation{updater};
};
