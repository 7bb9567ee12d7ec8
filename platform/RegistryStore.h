#pragma once

#include "platform/RegistryFile.h"
#include "platform/RegistryTypes.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The stand-in for the registry on POSIX (Windows has its own): one REGEDIT4 file per root
// key ("HKEY_LOCAL_MACHINE.reg", ...) in $VENTARO_REGISTRY_DIR, else
// /var/lib/ventaro/registry. A root whose file does not exist yet holds its fresh keys
// (RegistryFile::Fresh).

std::filesystem::path RegistryFolder();

// The file of the root key in the store.
std::filesystem::path RegistryStoreFile(RegistryRoot root);

// The full path of a subkey: the root's name, "\" and the subkey path.
std::string KeyPath(RegistryRoot root, std::string_view subkey);

// The root's file as it is now, or the errno that kept it from being read (0 on success).
struct RegistrySnapshot {
    RegistryFile file;
    int error = 0;
};

RegistrySnapshot ReadRegistry(RegistryRoot root);

// Reads the root's file, lets the change work on it and, when the change returns true,
// writes it back atomically, all while holding the store's lock, so that a writer in
// another process loses nothing. A lock another writer holds is waited for through the
// platform's waits, up to 10 seconds of the clock. False when the lock was not had, the
// store could not be read or written, or the change returned false.
bool ChangeRegistry(RegistryRoot root, const std::function<bool(RegistryFile&)>& change);
