// tillpost.exe's settings and test dialogs, driven from outside as a person drives them. The
// printers are the Linux side's: TILLPOST_TEST_TCP names one on loopback, TILLPOST_TEST_COM
// the COM port that Wine maps to another's pseudo-terminal.

#include "ProgramWindows.h"
#include "ShownBox.h"
#include "WindowPicture.h"

#include "support/TempFolder.h"
#include "tests/tillpost/DialogSettings.h"
#include "tillpost/SettingsForm.h"
#include "tillpost/TestForm.h"
#include "tillpost/win32/DialogPrompts.h"
#include "tillpost/win32/Resources.h"

#include <gtest/gtest.h>

#include <dbt.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::wstring SettingsTitle = L"Tova Fiscal Printer mode";

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? Wide(value) : L"";
}

// The folder of this program, where the build's tillpost.exe lies.
fs::path ProgramFolder()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(std::wstring(path, length)).parent_path();
}

// The boxes of the dialogs, opened here. (The icon of a box of another process cannot be
// told under Wine, whose icon handles are each process's own; the boxes tillpost.exe opens
// are therefore read for their text only.)
TEST(DialogBoxes, ErrorsAreBoxesWithTheErrorIconAndTheEndOfATestAnInformation)
{
    std::future<ShownBox> error = PressOkWhenShown(L"Casa 1");
    ErrorBoxDisplay().ShowError("Casa 1", "Communication timeout!");
    ShownBox seen = error.get();
    EXPECT_EQ(seen.text, L"Communication timeout!");
    EXPECT_EQ(seen.icon, LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR)));
    EXPECT_TRUE(seen.onlyOk);

    std::future<ShownBox> information = PressOkWhenShown(L"TFP test");
    ShowInformation(nullptr, TestFinishedCaption, TestFinishedText);
    seen = information.get();
    EXPECT_EQ(seen.text, L"Test Finished.");
    EXPECT_EQ(seen.icon, LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION)));
}

// tillpost.exe started without arguments beside a settings file of its own.
class Dialogs : public testing::Test {
protected:
    Dialogs()
    {
        for (const char* file : {"tillpost.exe", "libwinpthread-1.dll"})
            fs::copy_file(ProgramFolder() / file, folder / file);
    }
    ~Dialogs() override
    {
        if (program && settings) {
            Click(settings, IDCANCEL);
            EXPECT_EQ(program->WaitForExit(10000), 0u) << "the program did not end with 0 after Exit";
        }
    }

    // The settings file the program starts with.
    void Settings(const std::string& content) { folder.Write("tillpost.ini", content); }
    fs::path Ini() const { return folder / "tillpost.ini"; }

    // Starts the program; the settings dialog once it shows.
    HWND Start()
    {
        program = std::make_unique<RunningProgram>(folder / "tillpost.exe", L"");
        EXPECT_TRUE(program->Started());
        settings = WaitForWindow(SettingsTitle);
        EXPECT_TRUE(settings) << "no settings dialog";
        return settings;
    }

    std::vector<std::string> Saved() const { return DialogSettings(Ini()); }

    TempFolder folder;
    std::unique_ptr<RunningProgram> program;
    HWND settings = nullptr;
};

TEST_F(Dialogs, SettingsOpenWithTheDefaults)
{
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Checked(dialog, IDC_DOS));
    EXPECT_FALSE(Checked(dialog, IDC_WINDOWS));
    EXPECT_FALSE(Checked(dialog, IDC_SHOW));
    EXPECT_FALSE(Enabled(dialog, IDC_SHOW_NUMBER));
    EXPECT_EQ(ControlText(dialog, IDC_CAPTION), L"Fiscal Printer");
    EXPECT_EQ(ControlText(dialog, IDC_CHECK_FILE), L"");
    EXPECT_EQ(Entries(dialog, IDC_SPEED), (std::vector<std::wstring>{L"9600", L"19200", L"38400", L"57600", L"115200"}));
    EXPECT_EQ(ChosenEntry(dialog, IDC_SPEED), L"9600");
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), IDOK);
    EXPECT_EQ(ControlText(dialog, IDC_SYNTAX), Wide(SyntaxHelp));
    EXPECT_TRUE(CentredOnWorkArea(dialog));
}

// The dialogs' icon, in both its sizes, and the dialogs are the program's own resources.
// (Under Wine a window's icon cannot be asked for from another process, as WM_GETICON
// answers nothing there, so the icon the dialogs are given is not read back.)
TEST(ProgramResources, HoldTheIconAndTheDialogs)
{
    HMODULE program = LoadLibraryExW((ProgramFolder() / "tillpost.exe").wstring().c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(program);
    for (int size : {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON)})
        EXPECT_TRUE(LoadImageW(program, MAKEINTRESOURCEW(IDI_TILLPOST), IMAGE_ICON, size, size, 0)) << size;
    for (int dialog : {IDD_SETTINGS, IDD_TEST})
        EXPECT_TRUE(FindResourceW(program, MAKEINTRESOURCEW(dialog), reinterpret_cast<LPCWSTR>(RT_DIALOG))) << dialog;
    FreeLibrary(program);
}

TEST_F(Dialogs, SettingsOpenFromTheFile)
{
    Settings("[main]\r\noem=1\r\nspeed=19200\r\n[error]\r\nshow=0\r\nshownum=1\r\ncaption=Casa 3\r\n"
             "[log]\r\nfile=C:\\casa\\check.ini\r\n");
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Checked(dialog, IDC_WINDOWS));
    EXPECT_TRUE(Checked(dialog, IDC_SHOW_NUMBER));
    EXPECT_FALSE(Enabled(dialog, IDC_SHOW_NUMBER));
    EXPECT_EQ(ControlText(dialog, IDC_CAPTION), L"Casa 3");
    EXPECT_EQ(ControlText(dialog, IDC_CHECK_FILE), L"C:\\casa\\check.ini");
    EXPECT_EQ(ChosenEntry(dialog, IDC_SPEED), L"19200");
    EXPECT_FALSE(Enabled(dialog, IDOK));
}

TEST_F(Dialogs, SpeedNotInTheListShowsTheFirstAndSaveWritesAllSix)
{
    Settings("[main]\r\nspeed=4800\r\n");
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ChosenEntry(dialog, IDC_SPEED), L"9600");
    Choose(dialog, IDC_SPEED, 2);
    EXPECT_TRUE(Enabled(dialog, IDOK));
    Click(dialog, IDOK);
    EXPECT_FALSE(Enabled(dialog, IDOK));
    EXPECT_EQ(Saved(), (std::vector<std::string>{"0", "0", "Fiscal Printer", "0", "38400", ""}));
}

// Each change enables Save again after the last one was saved.
TEST_F(Dialogs, EveryChangeEnablesSave)
{
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    auto changed = [&](const char* change) {
        EXPECT_TRUE(Enabled(dialog, IDOK)) << change;
        Click(dialog, IDOK);
        EXPECT_FALSE(Enabled(dialog, IDOK)) << change;
    };
    Click(dialog, IDC_WINDOWS);
    changed("encoding");
    Type(dialog, IDC_CAPTION, L"Casa");
    changed("caption");
    Click(dialog, IDC_SHOW);
    EXPECT_TRUE(Enabled(dialog, IDC_SHOW_NUMBER));
    changed("show");
    Click(dialog, IDC_SHOW_NUMBER);
    changed("show number");
    fs::path checkFile = folder / "check.ini";
    ClickToOpen(dialog, IDC_BROWSE);
    ChooseInFileDialog(dialog, checkFile.wstring());
    Settle(dialog);
    EXPECT_EQ(ControlText(dialog, IDC_CHECK_FILE), checkFile.wstring());
    changed("check-number file");
    Choose(dialog, IDC_SPEED, 1);
    changed("speed");
    EXPECT_EQ(Saved(), (std::vector<std::string>{"1", "1", "Casa", "1", "19200", checkFile.string()}));

    Click(dialog, IDC_SHOW);
    EXPECT_FALSE(Enabled(dialog, IDC_SHOW_NUMBER));
    EXPECT_TRUE(Enabled(dialog, IDOK));
}

TEST_F(Dialogs, ExitDropsWhatWasNotSaved)
{
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    Type(dialog, IDC_CAPTION, L"Unsaved");
    Click(dialog, IDCANCEL);
    EXPECT_EQ(program->WaitForExit(10000), 0u);
    settings = nullptr;
    EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(Dialogs, TheSessionsEndEndsTheDialog)
{
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    SendMessageW(dialog, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(program->WaitForExit(10000), 0u);
    settings = nullptr;
}

// The test dialog, over the settings dialog.
class TestDialog : public Dialogs {
protected:
    HWND OpenTest()
    {
        HWND dialog = Start();
        if (!dialog)
            return nullptr;
        ClickToOpen(dialog, IDC_TEST);
        test = WaitForPopup(dialog);
        EXPECT_TRUE(test) << "no test dialog";
        return test;
    }
    ~TestDialog() override
    {
        if (test && IsWindow(test))
            Click(test, IDCANCEL);
    }

    // Types the address and presses the button; after Test, the box that ends a test.
    ShownBox Press(int button, const std::wstring& address)
    {
        Type(test, IDC_ADDRESS, address);
        ClickToOpen(test, button);
        ShownBox box = button == IDOK ? PressOkWhenShown(Wide(TestFinishedCaption), test).get() : ShownBox{};
        Settle(test);
        return box;
    }

    HWND test = nullptr;
};

TEST_F(TestDialog, OpensWithTheRateThePortsAndTheDefaultChoice)
{
    Settings("[main]\r\nspeed=19200\r\n");
    ASSERT_TRUE(OpenTest());
    EXPECT_EQ(TextOf(test), L"Test");
    EXPECT_EQ(ControlText(test, IDC_BAUD_RATE), L"Baud rate: 19200");
    EXPECT_TRUE(Checked(test, IDC_RECEIPT));
    EXPECT_EQ(ControlText(test, IDC_FILE), L"");
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(test, IDC_SERIAL), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(CentredOnWorkArea(test));
    // The ports the system lists, the first one chosen.
    std::vector<std::wstring> ports = Entries(test, IDC_ADDRESS);
    std::wstring com = Variable("TILLPOST_TEST_COM");
    ASSERT_FALSE(com.empty()) << "the Linux side names no COM port";
    EXPECT_NE(std::find(ports.begin(), ports.end(), com), ports.end());
    for (size_t i = 0; i < ports.size(); ++i)
        EXPECT_EQ(L"COM" + std::to_wstring(EntryData(test, IDC_ADDRESS, static_cast<int>(i))), ports[i]);
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ControlText(test, IDC_ADDRESS), ports.front());
}

struct PrinterCase {
    const char* name;
    const char* variable;
};

class PrinterTest : public TestDialog, public testing::WithParamInterface<PrinterCase> {
protected:
    std::wstring Address() const { return Variable(GetParam().variable); }
};

// The test receipts' temporary files in the temporary folder.
std::vector<fs::path> TestReceipts()
{
    wchar_t temporary[MAX_PATH];
    GetTempPathW(MAX_PATH, temporary);
    std::vector<fs::path> receipts;
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary))
        if (entry.path().filename().wstring().starts_with(L"tfp"))
            receipts.push_back(entry.path());
    std::sort(receipts.begin(), receipts.end());
    return receipts;
}

TEST_P(PrinterTest, TheTestShowsTheSerialNumberAndSaysItFinished)
{
    ASSERT_FALSE(Address().empty()) << "the Linux side names no printer";
    // One a run ended by force left behind is no fault of this test's.
    const std::vector<fs::path> before = TestReceipts();
    ASSERT_TRUE(OpenTest());
    ShownBox finished = Press(IDOK, Address());
    ASSERT_TRUE(finished.found) << "no box said the test finished";
    EXPECT_EQ(finished.text, L"Test Finished.");
    EXPECT_TRUE(finished.ownerDisabled) << "the box is the test dialog's";
    EXPECT_EQ(ControlText(test, IDC_SERIAL), L"123456");
    // The receipt went through a temporary file of its own, which is gone.
    EXPECT_EQ(TestReceipts(), before);
}

TEST_P(PrinterTest, DetectionShowsTheSerialNumber)
{
    ASSERT_TRUE(OpenTest());
    Press(IDC_DETECT, Address());
    EXPECT_EQ(ControlText(test, IDC_SERIAL), L"123456");
}

INSTANTIATE_TEST_SUITE_P(Printers, PrinterTest,
                         testing::Values(PrinterCase{"Tcp", "TILLPOST_TEST_TCP"}, PrinterCase{"Com", "TILLPOST_TEST_COM"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestDialog, AChosenFileIsSentAndRememberedForTheNextOpening)
{
    fs::path receipt = folder.Write("mine.txt", "BELUN\r\nPmine\r\nT0000010000 TOTAL\r\nEND BELUN\r\n");
    ASSERT_TRUE(OpenTest());
    ClickToOpen(test, IDC_BROWSE);
    ChooseInFileDialog(test, receipt.wstring());
    Settle(test);
    EXPECT_EQ(ControlText(test, IDC_FILE), receipt.wstring());
    EXPECT_TRUE(Checked(test, IDC_SEND_FILE));
    ShownBox finished = Press(IDOK, Variable("TILLPOST_TEST_TCP"));
    EXPECT_EQ(finished.text, L"Test Finished.");
    Click(test, IDCANCEL);

    ClickToOpen(settings, IDC_TEST);
    test = WaitForPopup(settings);
    ASSERT_TRUE(test);
    EXPECT_TRUE(Checked(test, IDC_SEND_FILE));
    EXPECT_EQ(ControlText(test, IDC_FILE), receipt.wstring());
}

// In the test every error is shown with its code, and the test goes on to send, which fails
// too: two boxes, and no word of a finished test.
TEST_F(TestDialog, APrinterThatDoesNotOpenGivesTwoBoxes)
{
    ASSERT_TRUE(OpenTest());
    Type(test, IDC_ADDRESS, L"COM9");
    ClickToOpen(test, IDOK);
    ShownBox opening = PressOkWhenShown(L"Fiscal Printer").get();
    ShownBox sending = PressOkWhenShown(L"Fiscal Printer").get();
    EXPECT_EQ(opening.text, L"Address/COM cannot be opened!\r\nError code: 22");
    EXPECT_EQ(sending.text, L"Communication timeout!\r\nError code: 23");
    Settle(test);
    EXPECT_FALSE(FindWindowW(L"#32770", L"TFP test"));
}

// A port that comes refills the list, and what was typed stays.
TEST_F(TestDialog, APortThatComesIsListedAndTheTypedAddressStays)
{
    HKEY ports = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_SET_VALUE, &ports),
              ERROR_SUCCESS);
    ASSERT_TRUE(OpenTest());
    const wchar_t added[] = L"COM42";
    RegSetValueExW(ports, L"\\Device\\TestSerial", 0, REG_SZ, reinterpret_cast<const BYTE*>(added), sizeof added);
    Type(test, IDC_ADDRESS, L"typed text");
    DEV_BROADCAST_PORT_W port{};
    port.dbcp_size = sizeof port;
    port.dbcp_devicetype = DBT_DEVTYP_PORT;
    lstrcpyW(port.dbcp_name, L"COM42");
    SendMessageW(test, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&port));
    RegDeleteValueW(ports, L"\\Device\\TestSerial");
    RegCloseKey(ports);
    std::vector<std::wstring> listed = Entries(test, IDC_ADDRESS);
    EXPECT_NE(std::find(listed.begin(), listed.end(), L"COM42"), listed.end());
    EXPECT_EQ(ControlText(test, IDC_ADDRESS), L"typed text");
}

// The pictures of the two dialogs for the documentation, where the Linux side asks for them.
TEST_F(TestDialog, PicturesOfBothDialogs)
{
    std::wstring pictures = Variable("TILLPOST_PICTURES");
    if (pictures.empty())
        GTEST_SKIP() << "no folder for the pictures";
    Settings("[error]\r\nshow=1\r\n[log]\r\nfile=C:\\Ventaro\\check.ini\r\n");
    ASSERT_TRUE(OpenTest());
    EXPECT_TRUE(SaveWindowPicture(test, fs::path(pictures) / "tillpost-test.png"));
    Click(test, IDCANCEL);
    test = nullptr;
    EXPECT_TRUE(SaveWindowPicture(settings, fs::path(pictures) / "tillpost-settings.png"));
}

} // namespace
