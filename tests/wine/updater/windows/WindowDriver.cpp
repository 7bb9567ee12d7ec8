// Drives the windows of a till's programs from inside its Wine prefix, as a cashier would,
// for the Linux side of the tests, which starts it once for each step:
//   window_driver answer SECONDS TITLE KEYS [TITLE KEYS]...
//       once one of the titles shows, brings that window to the front, presses its keys
//       (names as "Return", "Escape", "Tab", "space", "alt+u", blank between them) through
//       the system's input and prints the title
//   window_driver type SECONDS TITLE TEXT    types the text into the window's focused field
//   window_driver wait SECONDS TITLE         whether a window of the title shows within
//   window_driver gone SECONDS TITLE         whether none shows within
//   window_driver texts SECONDS TITLE        prints what the window shows, a line for each
//       text: its title, each shown control's text, every entry of its lists and tree, and
//       the control with the focus
//   window_driver shown SECONDS              prints the titles of the shown windows, one a line
//   window_driver close SECONDS TITLE        closes the window as its title bar's close button does
//   window_driver ended SECONDS PROGRAM      whether no process of the name runs within
//   window_driver hold SECONDS FILE          holds the file open as a program using it does
//       (no sharing of its deletion), prints "held" and holds it for the seconds
//   window_driver desktop SECONDS            brings up the prefix's desktop and stays
// A top-level window is looked at only while shown; titles are matched whole. Exit code 0
// when the step was done, 1 when it was not in time, 2 for a wrong command line.

#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Utf8(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void Print(const std::wstring& line)
{
    std::string bytes = Utf8(line) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// Looks until the condition holds or the seconds are over, at least once.
bool Within(double seconds, const std::function<bool()>& condition)
{
    auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

std::wstring TextOf(HWND window)
{
    wchar_t text[4096] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &ignored);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

HWND ShownWindow(const std::wstring& title)
{
    struct Search {
        const std::wstring& title;
        HWND found = nullptr;
    } search{title};
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            auto* search = reinterpret_cast<Search*>(found);
            if (!IsWindowVisible(window) || TextOf(window) != search->title)
                return TRUE;
            search->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForWindow(double seconds, const std::wstring& title)
{
    HWND found = nullptr;
    Within(seconds, [&] { return (found = ShownWindow(title)) != nullptr; });
    return found;
}

// The window in front, with the keyboard's focus in its thread.
bool BringForward(HWND window)
{
    return Within(2, [&] {
        if (GetForegroundWindow() == window)
            return true;
        SetForegroundWindow(window);
        return GetForegroundWindow() == window;
    });
}

void Send(std::vector<INPUT>& inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    inputs.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
}

INPUT KeyInput(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

WORD KeyNamed(const std::wstring& name)
{
    struct Named {
        const wchar_t* name;
        WORD key;
    };
    static const Named keys[] = {{L"Return", VK_RETURN}, {L"Escape", VK_ESCAPE}, {L"Tab", VK_TAB}, {L"space", VK_SPACE},
                                 {L"BackSpace", VK_BACK}, {L"Up", VK_UP},        {L"Down", VK_DOWN},   {L"End", VK_END}};
    for (const Named& key : keys)
        if (name == key.name)
            return key.key;
    if (name.size() == 1 && iswalnum(name[0]))
        return static_cast<WORD>(towupper(name[0]));
    if (name.size() > 1 && name[0] == L'F' && iswdigit(name[1]))
        return static_cast<WORD>(VK_F1 + _wtoi(name.c_str() + 1) - 1);
    return 0;
}

// "alt+u": Alt held while U is pressed.
bool PressKeys(const std::wstring& keys)
{
    std::vector<INPUT> inputs;
    size_t at = 0;
    while (at < keys.size()) {
        size_t blank = keys.find(L' ', at);
        std::wstring chord = keys.substr(at, blank == std::wstring::npos ? blank : blank - at);
        at = blank == std::wstring::npos ? keys.size() : blank + 1;
        if (chord.empty())
            continue;
        std::vector<WORD> held;
        for (size_t plus; (plus = chord.find(L'+')) != std::wstring::npos; chord = chord.substr(plus + 1)) {
            std::wstring modifier = chord.substr(0, plus);
            held.push_back(modifier == L"alt" ? VK_MENU : modifier == L"ctrl" ? VK_CONTROL : VK_SHIFT);
        }
        WORD key = KeyNamed(chord);
        if (key == 0)
            return false;
        for (WORD modifier : held)
            inputs.push_back(KeyInput(modifier, false));
        inputs.push_back(KeyInput(key, false));
        inputs.push_back(KeyInput(key, true));
        for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
            inputs.push_back(KeyInput(*modifier, true));
        Send(inputs);
    }
    return true;
}

void TypeText(const std::wstring& text)
{
    std::vector<INPUT> inputs;
    for (wchar_t letter : text) {
        for (bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = letter;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
        Send(inputs);
    }
}

// A tree-view control's items, read through memory of its own process: its messages carry
// pointers, which the system does not carry across processes.
void PrintTreeItems(HWND tree)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(tree, &owner);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, owner);
    if (!process)
        return;
    constexpr size_t TextLength = 1024;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(TVITEMW) + TextLength * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(TVITEMW));
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            TVITEMW asked{};
            asked.mask = TVIF_TEXT;
            asked.hItem = item;
            asked.pszText = remoteText;
            asked.cchTextMax = TextLength;
            wchar_t text[TextLength] = {};
            if (WriteProcessMemory(process, remote, &asked, sizeof asked, nullptr) &&
                SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote)) &&
                ReadProcessMemory(process, remoteText, text, sizeof text - sizeof(wchar_t), nullptr))
                Print(L"item\t" + std::wstring(static_cast<size_t>(depth), L' ') + text);
            walk(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))),
                 depth + 1);
        }
    };
    if (remote)
        walk(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

void PrintListEntries(HWND list)
{
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT entry = 0; entry < count; ++entry) {
        LRESULT length = SendMessageW(list, LB_GETTEXTLEN, entry, 0);
        std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, entry, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length > 0 ? length : 0));
        Print(L"entry\t" + text);
    }
}

// The window's title, then each shown control, a line "CLASS<TAB>TEXT" for each, and last
// the control that has the keyboard's focus.
void PrintTexts(HWND window)
{
    Print(L"title\t" + TextOf(window));
    EnumChildWindows(
        window,
        [](HWND child, LPARAM) -> BOOL {
            if (!IsWindowVisible(child))
                return TRUE;
            std::wstring kind = ClassOf(child);
            Print(kind + L"\t" + TextOf(child));
            if (kind == L"ListBox")
                PrintListEntries(child);
            else if (kind == WC_TREEVIEWW)
                PrintTreeItems(child);
            return TRUE;
        },
        0);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndFocus)
        Print(L"focus\t" + ClassOf(thread.hwndFocus) + L"\t" + TextOf(thread.hwndFocus));
}

void PrintShownWindows()
{
    EnumWindows(
        [](HWND window, LPARAM) -> BOOL {
            if (IsWindowVisible(window))
                Print(ClassOf(window) + L"\t" + TextOf(window));
            return TRUE;
        },
        0);
}

bool Running(const std::wstring& program)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        found = lstrcmpiW(entry.szExeFile, program.c_str()) == 0;
    CloseHandle(snapshot);
    return found;
}

int Hold(double seconds, const std::wstring& file)
{
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE)
        return 1;
    Print(L"held");
    Sleep(static_cast<DWORD>(seconds * 1000));
    CloseHandle(held);
    return 0;
}

int Answer(double seconds, const std::vector<std::wstring>& choices)
{
    if (choices.empty() || choices.size() % 2 != 0)
        return 2;
    HWND found = nullptr;
    size_t chosen = 0;
    Within(seconds, [&] {
        for (chosen = 0; chosen < choices.size(); chosen += 2)
            if ((found = ShownWindow(choices[chosen])))
                return true;
        return false;
    });
    if (!found || !BringForward(found) || !PressKeys(choices[chosen + 1]))
        return 1;
    Print(choices[chosen]);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const std::wstring step = argv[1];
    const double seconds = _wtof(argv[2]);
    std::vector<std::wstring> rest(argv + 3, argv + argc);
    if (step == L"desktop" && rest.empty()) {
        // The first look at the desktop window brings the desktop up; a process shown on it
        // keeps it up.
        GetDesktopWindow();
        Print(L"desktop");
        Sleep(static_cast<DWORD>(seconds * 1000));
        return 0;
    }
    if (step == L"shown" && rest.empty()) {
        PrintShownWindows();
        return 0;
    }
    if (rest.empty())
        return 2;
    if (step == L"answer")
        return Answer(seconds, rest);
    if (step == L"hold" && rest.size() == 1)
        return Hold(seconds, rest[0]);
    if (step == L"ended" && rest.size() == 1)
        return Within(seconds, [&] { return !Running(rest[0]); }) ? 0 : 1;
    if (step == L"gone" && rest.size() == 1)
        return Within(seconds, [&] { return !ShownWindow(rest[0]); }) ? 0 : 1;
    HWND window = WaitForWindow(seconds, rest[0]);
    if (step == L"wait" && rest.size() == 1)
        return window ? 0 : 1;
    if (step == L"texts" && rest.size() == 1) {
        if (window)
            PrintTexts(window);
        return window ? 0 : 1;
    }
    if (step == L"close" && rest.size() == 1) {
        if (!window || !PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0))
            return 1;
        Print(rest[0]);
        return 0;
    }
    if (step == L"type" && rest.size() == 2) {
        if (!window || !BringForward(window))
            return 1;
        TypeText(rest[1]);
        return 0;
    }
    return 2;
}
