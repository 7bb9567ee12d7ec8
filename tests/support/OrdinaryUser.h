#pragma once

#include <unistd.h>

// The superuser passes every permission check. A test run by it acts, while this lives, as
// the unprivileged user 65534, so that a folder without write permission keeps the code
// under test out as it would keep out anyone else; what that user must reach has to be
// open to others. Run by anyone else, this changes nothing.
class OrdinaryUser {
public:
    OrdinaryUser() : superuser_(geteuid() == 0), ready_(!superuser_ || seteuid(65534) == 0) {}
    ~OrdinaryUser()
    {
        if (superuser_ && ready_ && seteuid(0) != 0)
            _exit(70); // nothing after this could be trusted
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the superuser could not become the ordinary user.
    bool Ready() const { return ready_; }

private:
    bool superuser_;
    bool ready_;
};
