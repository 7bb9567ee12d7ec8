#pragma once

#include "update/install/Installation.h"

#include <cstddef>
#include <optional>
#include <string>

// Files left for the next boot: the new version is moved over the old file then, and a
// component is registered again at the next logon (its RunOnce value).

// Leaves source to be moved over target at the next boot (once, however often it is asked)
// and, for a component (IsComponentPath), its registration under the RunOnce value of that
// name (ScheduleRegistrationAtBoot). Nothing when both were written; else why not.
std::optional<std::string> LeaveForBoot(const std::string& source, const std::string& target,
                                        const std::string& valueName);

// How far the deferred lists of the run went before a package was installed.
struct DeferredSlots {
    std::size_t app = 0;
    std::size_t system = 0;
};

DeferredSlots DeferredSlotsOf(const UpdateRunState& run);

// Leaves each file deferred since those slots for the next boot, its value named by its slot
// ("OrvexUpdateDll" and the slot number from 1 for the system folder, "VentaroUpdate" for the
// program folder). True when every one was. Otherwise the file that could not be, and every
// one after it not tried yet, is dropped from its list and its "_temp" file deleted, and the
// reason is said in the debug list and on stderr. The deferred flags follow the lists.
bool LeaveDeferredFilesForBoot(Installation& installation, DeferredSlots since);
