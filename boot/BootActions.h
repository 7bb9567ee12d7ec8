#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// What the updater leaves for the next boot, carried out once at boot. Each step goes on
// after a failure, writes what it did to the report and what failed to the errors.

// The key whose values are carried out once and deleted.
constexpr std::string_view RunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The library of a command of the one form the updater writes, RegSvr32.exe /s "path",
// with an absolute path; nothing for any other text.
std::optional<std::string> RegistrationPath(std::string_view command);

// Renames each source over its target, or deletes it, in order, then removes the
// operations from the store, failed ones too, so that none is retried at every boot. An
// operation on a path that other users may change is not carried out, and a target whose
// replacement is missing or not moved is not deleted. True when all of them succeeded.
bool CarryOutPendingFileOperations(std::ostream& report, std::ostream& errors);

// Deletes each RunOnce registration command and registers its library unless other users
// may change that file; values of any other form are reported and left alone, never run.
// True when every registration succeeded.
bool CarryOutRunOnce(std::ostream& report, std::ostream& errors);
