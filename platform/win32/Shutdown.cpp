#include "platform/Shutdown.h"

#include <windows.h>

#include <optional>

namespace {

// Forced in every mode: applications are not asked.
std::optional<UINT> ExitFlags(int mode)
{
    switch (mode) {
    case 0:
        return EWX_LOGOFF | EWX_FORCE;
    case 1:
        return EWX_SHUTDOWN | EWX_FORCE;
    case 2:
        return EWX_SHUTDOWN | EWX_REBOOT | EWX_FORCE;
    case 8:
        return EWX_POWEROFF | EWX_FORCE;
    default:
        return std::nullopt;
    }
}

// The system refuses to shut down for a process whose token has not enabled the privilege;
// a failure here shows as the refusal.
void EnableShutdownPrivilege()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

} // namespace

void ExitWindowsMode(int mode)
{
    std::optional<UINT> flags = ExitFlags(mode);
    if (!flags)
        return;
    EnableShutdownPrivilege();
    ExitWindowsEx(*flags, 0xFFFFFFFF);
}
