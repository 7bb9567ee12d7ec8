#include "tillpost/win32/DialogText.h"

#include "platform/win32/WideText.h"

std::string WindowText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return TextOfWide(text);
}

std::string ControlText(HWND dialog, int control)
{
    return WindowText(GetDlgItem(dialog, control));
}

void SetControlText(HWND dialog, int control, std::string_view text)
{
    SetDlgItemTextW(dialog, control, WideOfText(text).c_str());
}
