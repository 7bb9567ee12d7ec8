#include "tillpost/win32/TestDialog.h"

#include "tillpost/TestForm.h"
#include "tillpost/win32/Centring.h"
#include "tillpost/win32/DialogIcons.h"
#include "tillpost/win32/DialogPrompts.h"
#include "tillpost/win32/DialogText.h"
#include "tillpost/win32/Resources.h"

#include <dbt.h>

#include <memory>
#include <string>

namespace {

struct TestWindow {
    TestWindow(SenderSession& session, HWND settingsDialog)
        : session(session), settingsDialog(settingsDialog),
          form(session, [this](const std::string& serialNumber) {
              SetControlText(dialog, IDC_SERIAL, serialNumber);
              UpdateWindow(GetDlgItem(dialog, IDC_SERIAL));
          })
    {
    }

    SenderSession& session;
    HWND settingsDialog;
    TestForm form;
    HWND dialog = nullptr;
    HCURSOR waitCursor = nullptr;
};

// Holds the wait cursor while a test talks to the printer.
class WaitCursor {
public:
    explicit WaitCursor(HCURSOR cursor) : previous_(SetCursor(cursor)) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

// One entry "COMn" per present port, with n as its item data, keeping the text typed.
void FillPortList(HWND dialog, const TestForm& form)
{
    std::string typed = ControlText(dialog, IDC_ADDRESS);
    HWND box = GetDlgItem(dialog, IDC_ADDRESS);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (int port : form.PresentPorts()) {
        std::wstring name = L"COM" + std::to_wstring(port);
        LRESULT entry = SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessageW(box, CB_SETITEMDATA, static_cast<WPARAM>(entry), port);
    }
    SetControlText(dialog, IDC_ADDRESS, typed);
}

void Open(HWND dialog, TestWindow& window)
{
    window.dialog = dialog;
    SenderSession& session = window.session;
    SetControlText(dialog, IDC_BAUD_RATE, ControlText(dialog, IDC_BAUD_RATE) + std::to_string(session.rateInUse));
    SetProgramIcons(dialog);
    CentreOnWorkArea(dialog, window.settingsDialog ? window.settingsDialog : dialog);
    SendDlgItemMessageW(dialog, IDC_ADDRESS, CB_LIMITTEXT, TestForm::AddressLimit, 0);
    FillPortList(dialog, window.form);
    SendDlgItemMessageW(dialog, IDC_ADDRESS, CB_SETCURSEL, 0, 0);
    CheckRadioButton(dialog, IDC_RECEIPT, IDC_SEND_FILE, session.testSendsFile ? IDC_SEND_FILE : IDC_RECEIPT);
    SetControlText(dialog, IDC_FILE, session.testFile);
    window.waitCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
}

void RunTest(HWND dialog, TestWindow& window)
{
    WaitCursor waiting(window.waitCursor);
    bool sendsFile = IsDlgButtonChecked(dialog, IDC_SEND_FILE) == BST_CHECKED;
    if (window.form.RunTest(ControlText(dialog, IDC_ADDRESS), sendsFile, ControlText(dialog, IDC_FILE)))
        ShowInformation(dialog, TestFinishedCaption, TestFinishedText);
}

void ChooseCommandFile(HWND dialog)
{
    std::optional<std::string> chosen = ChooseFile(dialog, CommandFileFilters, ControlText(dialog, IDC_FILE), true);
    if (!chosen)
        return;
    SetControlText(dialog, IDC_FILE, *chosen);
    CheckRadioButton(dialog, IDC_RECEIPT, IDC_SEND_FILE, IDC_SEND_FILE);
}

// A serial port came or went.
bool IsPortChange(WPARAM event, LPARAM details)
{
    const auto* device = reinterpret_cast<const DEV_BROADCAST_HDR*>(details);
    return (event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE) && device &&
           device->dbch_devicetype == DBT_DEVTYP_PORT;
}

INT_PTR CALLBACK TestProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Open(dialog, *reinterpret_cast<TestWindow*>(lParam));
        return TRUE;
    case WM_DEVICECHANGE:
        if (window && IsPortChange(wParam, lParam))
            FillPortList(dialog, window->form);
        return TRUE;
    case WM_COMMAND:
        if (!window)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK:
            RunTest(dialog, *window);
            return TRUE;
        case IDC_DETECT: {
            WaitCursor waiting(window->waitCursor);
            window->form.Detect(ControlText(dialog, IDC_ADDRESS));
            return TRUE;
        }
        case IDC_BROWSE:
            ChooseCommandFile(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_ENDSESSION:
        if (wParam)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void ShowTestDialog(SenderSession& session, HWND settingsDialog)
{
    TestWindow window(session, settingsDialog);
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST), settingsDialog, TestProcedure,
                    reinterpret_cast<LPARAM>(&window));
}
