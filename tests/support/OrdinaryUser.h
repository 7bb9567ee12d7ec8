#pragma once

#include <filesystem>

// The superuser of POSIX passes every permission check. A test run by it acts, while this
// lives, as the unprivileged user 65534, so that a folder without write permission keeps the
// code under test out as it would keep out anyone else; what that user must reach has to be
// open to others, or handed over to it. Run by anyone else, or on Windows, where no user
// passes the checks so, this changes nothing.
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the superuser could not become the ordinary user.
    bool Ready() const { return ready_; }

    // Gives the folder and everything in it to the ordinary user, as if it had made them, when
    // the superuser runs the test; modes stay as they are.
    static void HandOver(const std::filesystem::path& folder);

private:
    bool superuser_ = false;
    bool ready_ = true;
};
