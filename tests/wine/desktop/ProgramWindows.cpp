/*
 * Starts a program and works its windows from outside through window messages, then reads back
 * what the controls hold. Both searches for a window share one polling loop, which gives null
 * after ten seconds, so callers check the handle before they pass it to the helpers that address
 * controls by number. A sent message returns once it is handled, but a click that opens a window
 * and the OK of a file dialog are only handed over, so those calls can return before any effect
 * shows.
 */
#include "ProgramWindows.h"

#include <chrono>
#include <thread>

namespace {

// Asks find again every 20 ms; a window that exists but is still hidden counts as not found yet.
template <typename Find>
HWND WaitFor(Find find)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (HWND found = find(); found && IsWindowVisible(found))
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

} // namespace

RunningProgram::RunningProgram(const std::filesystem::path& program, const std::wstring& arguments)
{
    // The quotes keep a path with spaces together as the first argument. The string must be a
    // writable one, as CreateProcessW may change its command line in place.
    std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring folder = program.parent_path().wstring();
    if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process_))
        process_ = {};
}

RunningProgram::~RunningProgram()
{
    // After a failed start there are no handles to wait on or close.
    if (!Started())
        return;
    // A wait of zero only asks whether the program still runs; if so it is ended with code 1, so
    // none outlives its object.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

std::optional<DWORD> RunningProgram::WaitForExit(DWORD milliseconds)
{
    DWORD code = 0;
    // A program that never started, one still running at the limit and a failed query all give
    // nothing, so 0 always means a real exit code.
    if (!Started() || WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.hProcess, &code))
        return std::nullopt;
    return code;
}

HWND WaitForWindow(const std::wstring& title)
{
    return WaitFor([&] { return FindWindowW(nullptr, title.c_str()); });
}

HWND WaitForPopup(HWND owner)
{
    // The callback captures nothing, so the owner and the result travel through the LPARAM.
    // Returning FALSE stops the enumeration at the first visible match; search lives on the stack,
    // which is enough as EnumWindows returns only after the last callback.
    return WaitFor([&] {
        struct Search {
            HWND owner;
            HWND found;
        } search{owner, nullptr};
        EnumWindows(
            [](HWND window, LPARAM found) -> BOOL {
                auto* search = reinterpret_cast<Search*>(found);
                if (GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window))
                    return TRUE;
                search->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
}

void Settle(HWND window)
{
    DWORD_PTR ignored = 0;
    // WM_NULL does nothing itself; its answer shows that the thread is taking messages again.
    // After ten seconds the wait ends without telling the caller.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

std::wstring TextOf(HWND window)
{
    wchar_t text[1024] = {};
    // WM_GETTEXT is sent directly because GetWindowTextW does not read a control's text in another
    // process. Longer texts are cut to 1023 characters.
    SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring ControlText(HWND dialog, int control)
{
    return TextOf(GetDlgItem(dialog, control));
}

bool Checked(HWND dialog, int control)
{
    return SendDlgItemMessageW(dialog, control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Enabled(HWND dialog, int control)
{
    return IsWindowEnabled(GetDlgItem(dialog, control));
}

void Click(HWND dialog, int control)
{
    SendDlgItemMessageW(dialog, control, BM_CLICK, 0, 0);
}

void ClickToOpen(HWND dialog, int control)
{
    // For a window of another thread SendNotifyMessageW does not wait, whereas Click would hang
    // here until the opened window closed.
    SendNotifyMessageW(GetDlgItem(dialog, control), BM_CLICK, 0, 0);
}

void Type(HWND dialog, int control, const std::wstring& text)
{
    SendDlgItemMessageW(dialog, control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Choose(HWND dialog, int control, int entry)
{
    SendDlgItemMessageW(dialog, control, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a person's choice would cause
    // is sent by hand; without it the dialog would not learn of the change.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(control, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, control)));
}

std::vector<std::wstring> Entries(HWND dialog, int control)
{
    std::vector<std::wstring> entries;
    LRESULT count = SendDlgItemMessageW(dialog, control, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendDlgItemMessageW(dialog, control, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

LRESULT EntryData(HWND dialog, int control, int entry)
{
    return SendDlgItemMessageW(dialog, control, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0);
}

std::wstring ChosenEntry(HWND dialog, int control)
{
    LRESULT chosen = SendDlgItemMessageW(dialog, control, CB_GETCURSEL, 0, 0);
    std::vector<std::wstring> entries = Entries(dialog, control);
    // CB_GETCURSEL gives -1 when nothing is chosen, which becomes an empty text.
    return chosen >= 0 && static_cast<size_t>(chosen) < entries.size() ? entries[static_cast<size_t>(chosen)] : L"";
}

bool CentredOnWorkArea(HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    // Compares sums of opposite edges, which are twice the centres, and halves the difference. A
    // frame from 100 to 501 in an area from 0 to 600 gives |601 - 600| / 2 = 0; sums up to 3 apart
    // still pass.
    auto off = [](long a, long b, long c, long d) { return std::abs((a + b) - (c + d)) / 2; };
    return off(frame.left, frame.right, area.left, area.right) <= 1 &&
           off(frame.top, frame.bottom, area.top, area.bottom) <= 1;
}

void ChooseInFileDialog(HWND owner, const std::wstring& path)
{
    HWND dialog = WaitForPopup(owner);
    if (!dialog)
        return;
    // The name field: a box of past names on the explorer-style dialog, else a plain field.
    constexpr int NameBox = 0x047C;
    constexpr int NameField = 0x0480;
    HWND name = GetDlgItem(dialog, NameBox) ? GetDlgItem(dialog, NameBox) : GetDlgItem(dialog, NameField);
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    // Posted, so that this returns without waiting for the dialog to act on OK.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}
