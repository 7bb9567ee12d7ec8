#pragma once

#include <unistd.h>

#include <filesystem>

// The superuser passes every permission check. A test run by it acts, while this lives, as
// the unprivileged user 65534, so that a folder without write permission keeps the code
// under test out as it would keep out anyone else; what that user must reach has to be
// open to others, or handed over to it. Run by anyone else, this changes nothing.
class OrdinaryUser {
public:
    OrdinaryUser() : superuser_(geteuid() == 0), ready_(!superuser_ || seteuid(Id) == 0) {}
    ~OrdinaryUser()
    {
        if (superuser_ && ready_ && seteuid(0) != 0)
            _exit(70); // nothing after this could be trusted
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the superuser could not become the ordinary user.
    bool Ready() const { return ready_; }

    // Gives the folder and everything in it to the ordinary user, as if it had made them, when
    // the superuser runs the test; modes stay as they are.
    static void HandOver(const std::filesystem::path& folder)
    {
        if (geteuid() != 0)
            return;
        (void)!lchown(folder.c_str(), Id, Id);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            (void)!lchown(entry.path().c_str(), Id, Id);
    }

private:
    static constexpr uid_t Id = 65534;
    bool superuser_;
    bool ready_;
};
