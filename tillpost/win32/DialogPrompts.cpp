#include "tillpost/win32/DialogPrompts.h"

#include "platform/win32/WideText.h"

#include <commdlg.h>

#include <vector>

void ShowInformation(HWND owner, const std::string& caption, const std::string& text)
{
    MessageBoxW(owner, WideOfText(text).c_str(), WideOfText(caption).c_str(), MB_OK | MB_ICONINFORMATION);
}

std::optional<std::string> ChooseFile(HWND owner, std::span<const FileFilter> filters, const std::string& start,
                                      bool mustExist)
{
    // Label and pattern of each choice, each ended by a NUL, and a NUL after the last.
    std::wstring choices;
    for (const FileFilter& filter : filters) {
        choices += WideOfText(filter.label) + L'\0';
        choices += WideOfText(filter.pattern) + L'\0';
    }
    std::wstring startPath = WideOfText(start);
    std::vector<wchar_t> path(32768, L'\0');
    startPath.copy(path.data(), std::min(startPath.size(), path.size() - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = choices.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | (mustExist ? OFN_FILEMUSTEXIST : 0);
    if (!GetOpenFileNameW(&dialog))
        return std::nullopt;
    return TextOfWide(path.data());
}

void ErrorBoxDisplay::ShowError(const std::string& caption, const std::string& text)
{
    MessageBoxW(nullptr, WideOfText(text).c_str(), WideOfText(caption).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}
