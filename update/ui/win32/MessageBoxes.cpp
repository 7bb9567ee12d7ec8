#include "update/ui/win32/MessageBoxes.h"

#include "update/ui/MessageButtonLabels.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace {

UINT IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Question:
        return MB_ICONQUESTION;
    case MessageIcon::Exclamation:
        return MB_ICONEXCLAMATION;
    case MessageIcon::Error:
        return MB_ICONERROR;
    case MessageIcon::Information:
        break;
    }
    return MB_ICONINFORMATION;
}

int IdOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Yes:
        return IDYES;
    case MessageAnswer::No:
        return IDNO;
    case MessageAnswer::Ok:
        break;
    }
    return IDOK;
}

// The box being opened on this thread: its buttons to rename, and how long it stays.
struct Opening {
    MessageButtons buttons = MessageButtons::Ok;
    UINT closeAfter = 0;
    HHOOK hook = nullptr;
};
thread_local Opening* opening = nullptr;

constexpr UINT_PTR CloseTimer = 1;

void CALLBACK CloseBox(HWND box, UINT, UINT_PTR, DWORD)
{
    KillTimer(box, CloseTimer);
    // As if OK were pressed: the box's own end, its answer OK.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

LRESULT CALLBACK BoxOpening(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && opening) {
        auto box = reinterpret_cast<HWND>(wParam);
        for (const MessageButtonLabel& label : MessageButtonLabels(opening->buttons))
            SetDlgItemTextW(box, IdOf(label.answer), WideOfText(label.label).c_str());
        if (opening->closeAfter > 0)
            SetTimer(box, CloseTimer, opening->closeAfter, CloseBox);
        HHOOK hook = opening->hook;
        opening->hook = nullptr;
        UnhookWindowsHookEx(hook);
        return 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int Show(const MessageBoxText& message, UINT style, UINT closeAfter)
{
    Opening box {message.buttons, closeAfter, nullptr};
    Opening* outer = opening;
    opening = &box;
    box.hook = SetWindowsHookExW(WH_CBT, BoxOpening, nullptr, GetCurrentThreadId());
    UINT buttons = message.buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
    int answer = MessageBoxW(nullptr, WideOfText(message.text).c_str(), WideOfText(message.title).c_str(),
                             buttons | IconOf(message.icon) | style);
    if (box.hook)
        UnhookWindowsHookEx(box.hook);
    opening = outer;
    return answer;
}

} // namespace

MessageAnswer ShowMessageBox(const MessageBoxText& message)
{
    int answer = Show(message, MB_TASKMODAL, 0);
    if (message.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answer == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
}

void ShowTimedMessageBox(const MessageBoxText& message, std::chrono::milliseconds shown)
{
    Show(message, MB_TOPMOST | MB_SETFOREGROUND, static_cast<UINT>(std::max<long long>(1, shown.count())));
}
