#pragma once

#include "platform/BootRegistration.h"
#include "platform/TrustedPath.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// What the updater leaves for the next boot, carried out once at boot. Each step goes on
// after a failure, writes what it did to the report and what failed to the errors.

// How long a library's DllRegisterServer may take unless the command line says otherwise.
constexpr std::chrono::seconds DefaultRegistrationTimeOut{30};

// The folders the boot works in: the updater's program folder ($VENTARO_PROGRAM_DIR, else
// /opt/ventaro), the system folder and the registry store.
std::vector<std::filesystem::path> BootFolders();

// Whether the users who may change what the path names are ones the boot may trust. As the
// superuser, only the superuser; as any other user (the packaged boot runs as a user of the
// till's group), the members of its group, a link being followed only into BootFolders.
PathTrust TrustOfBootPath(const std::filesystem::path& path);

// The same for the store the actions are read from: its folder, its parents and its
// HKEY_LOCAL_MACHINE file.
PathTrust TrustOfStore();

// Carries out each pending operation in order: a replacement (the target's deletion
// followed by the move of its new version onto it) as one rename over the target, so the
// old file is gone only once the new one is in its place; any other move renames its
// source over its target, a deletion deletes. An operation on a path that may not be
// trusted is not carried out. What was carried out is removed from the store; what failed
// stays, for the next boot, but a move whose source is gone, which no boot can carry out.
// True when all of them were carried out.
bool CarryOutPendingFileOperations(std::ostream& report, std::ostream& errors);

// Deletes each RunOnce registration command and registers its library, in a process of its
// own ended after the time-out, unless the library may not be trusted; values of any other
// form are reported and left alone, never run. True when every registration succeeded.
bool CarryOutRunOnce(std::ostream& report, std::ostream& errors, std::chrono::seconds timeOut);
