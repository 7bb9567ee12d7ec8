#pragma once

#include "update/source/PublicKey.h"

#include <filesystem>
#include <string>

// How far the files of the update source are trusted, from the key a shop sets.
struct SourceTrust {
    enum class Mode {
        Unsigned,       // no key is set: files are taken as they arrive
        Signed,         // every file must come with its detached signature by the key
        NothingTrusted, // the key that is set cannot be read: no file is taken
    };
    Mode mode = Mode::Unsigned;
    PublicKey key;
    // Why the key could not be read.
    std::string reason;

    bool TrustsAnything() const { return mode != Mode::NothingTrusted; }
};

// `CheiePublica` of section "Update" of the given "App.ini": the text of a minisign public
// key; absent or blank means unsigned.
SourceTrust ReadSourceTrust(const std::filesystem::path& iniFile);
