#pragma once

#include "update/source/DetachedSignature.h"
#include "update/source/PublicKey.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

// Key pairs "a" and "b" made with minisign (without a password) once for the test program;
// files are signed as a shop signs its source. minisign is the one of the machine the tests
// run on (RunHostProgram), also for a test program under Wine.
class MinisignKeys {
public:
    MinisignKeys();

    // False when minisign is not installed or made no key pair.
    bool Available() const { return available_; }

    PublicKey Key(const char* name) const;
    // The public key's line, as a shop sets it in "App.ini".
    std::string KeyLine(const char* name) const;

    // The signature of file by key name, in the given form, in the file named, by default
    // beside the file with the key's name in its own ("update_new.zip.a.minisig"). Its trusted
    // comment is the given one, by default minisign's form with timestamp 1 and the file's
    // name ("timestamp:1<TAB>file:update_new.zip").
    std::filesystem::path Sign(const char* name, const std::filesystem::path& file, SignedForm form,
                               std::filesystem::path signature = {}, std::string trustedComment = {}) const;

private:
    bool Run(const std::vector<std::string>& arguments) const;
    std::string KeyFile(const char* name, const char* extension) const;

    TempFolder folder_;
    bool available_ = false;
};

// The pairs of the test program, made at the first call.
const MinisignKeys& Keys();
