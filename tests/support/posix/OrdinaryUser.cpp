#include "support/OrdinaryUser.h"

#include <unistd.h>

namespace {

constexpr uid_t Id = 65534;

} // namespace

OrdinaryUser::OrdinaryUser() : superuser_(geteuid() == 0), ready_(!superuser_ || seteuid(Id) == 0) {}

OrdinaryUser::~OrdinaryUser()
{
    if (superuser_ && ready_ && seteuid(0) != 0)
        _exit(70); // nothing after this could be trusted
}

void OrdinaryUser::HandOver(const std::filesystem::path& folder)
{
    if (geteuid() != 0)
        return;
    (void)!lchown(folder.c_str(), Id, Id);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        (void)!lchown(entry.path().c_str(), Id, Id);
}
