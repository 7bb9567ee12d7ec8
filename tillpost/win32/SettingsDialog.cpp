#include "tillpost/win32/SettingsDialog.h"

#include "tillpost/SettingsForm.h"
#include "tillpost/win32/Centring.h"
#include "tillpost/win32/DialogIcons.h"
#include "tillpost/win32/DialogPrompts.h"
#include "tillpost/win32/DialogText.h"
#include "tillpost/win32/Resources.h"
#include "tillpost/win32/TestDialog.h"

#include <string>

namespace {

struct SettingsWindow {
    SenderSession& session;
    SettingsForm form;
    // Filling the controls at opening is no change of the user's.
    bool opening = true;
};

void ShowStates(HWND dialog, const SettingsForm& form)
{
    EnableWindow(GetDlgItem(dialog, IDOK), form.SaveEnabled());
    EnableWindow(GetDlgItem(dialog, IDC_SHOW_NUMBER), form.ShowNumberEnabled());
}

void Open(HWND dialog, SettingsWindow& window)
{
    SetProgramIcons(dialog);
    CentreOnWorkArea(dialog, dialog);
    const SenderSettings::DialogValues& opening = window.form.Opening();
    CheckRadioButton(dialog, IDC_DOS, IDC_WINDOWS, opening.oem ? IDC_WINDOWS : IDC_DOS);
    CheckDlgButton(dialog, IDC_SHOW, opening.show ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_SHOW_NUMBER, opening.showNumber ? BST_CHECKED : BST_UNCHECKED);
    SetControlText(dialog, IDC_CAPTION, opening.caption);
    SetControlText(dialog, IDC_CHECK_FILE, opening.checkNumberFile);
    SetControlText(dialog, IDC_SYNTAX, SyntaxHelp);
    for (unsigned rate : DialogRates)
        SendDlgItemMessageW(dialog, IDC_SPEED, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(std::to_wstring(rate).c_str()));
    SendDlgItemMessageW(dialog, IDC_SPEED, CB_SETCURSEL, window.form.RateEntry(), 0);
    ShowStates(dialog, window.form);
    window.opening = false;
}

bool Ticked(HWND dialog, int control)
{
    return IsDlgButtonChecked(dialog, control) == BST_CHECKED;
}

void Save(HWND dialog, SettingsWindow& window)
{
    SenderSettings::DialogValues values;
    values.show = Ticked(dialog, IDC_SHOW);
    values.showNumber = Ticked(dialog, IDC_SHOW_NUMBER);
    values.caption = ControlText(dialog, IDC_CAPTION);
    values.oem = Ticked(dialog, IDC_WINDOWS);
    values.checkNumberFile = ControlText(dialog, IDC_CHECK_FILE);
    if (!window.form.Save(values))
        ShowInformation(dialog, WindowText(dialog), window.form.SaveFailure());
}

void Command(HWND dialog, SettingsWindow& window, int control, int notice)
{
    SettingsForm& form = window.form;
    switch (control) {
    case IDC_DOS:
    case IDC_WINDOWS:
    case IDC_SHOW_NUMBER:
        if (notice == BN_CLICKED)
            form.Changed();
        break;
    case IDC_SHOW:
        if (notice == BN_CLICKED)
            form.ShowTicked(Ticked(dialog, IDC_SHOW));
        break;
    case IDC_CAPTION:
    case IDC_CHECK_FILE:
        if (notice == EN_CHANGE && !window.opening)
            form.Changed();
        break;
    case IDC_SPEED:
        if (notice == CBN_SELCHANGE) {
            LRESULT entry = SendDlgItemMessageW(dialog, IDC_SPEED, CB_GETCURSEL, 0, 0);
            if (entry >= 0 && static_cast<size_t>(entry) < DialogRates.size())
                form.RateChosen(DialogRates[static_cast<size_t>(entry)]);
        }
        break;
    case IDC_BROWSE:
        if (auto chosen = ChooseFile(dialog, CheckNumberFileFilters, ControlText(dialog, IDC_CHECK_FILE), false))
            SetControlText(dialog, IDC_CHECK_FILE, *chosen);
        break;
    case IDC_TEST:
        ShowTestDialog(window.session, dialog);
        break;
    case IDOK:
        Save(dialog, window);
        break;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return;
    default:
        return;
    }
    ShowStates(dialog, form);
}

INT_PTR CALLBACK SettingsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<SettingsWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Open(dialog, *reinterpret_cast<SettingsWindow*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (window)
            Command(dialog, *window, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

bool ShowSettingsDialog(SenderSession& session)
{
    SettingsWindow window{session, SettingsForm(session)};
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), GetDesktopWindow(), SettingsProcedure,
                    reinterpret_cast<LPARAM>(&window)) > 0;
}
