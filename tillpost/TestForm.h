#pragma once

#include "tillpost/FileFilter.h"
#include "tillpost/SenderSession.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The receipt the test sends when no file is chosen, with CR LF line ends.
extern const char* const TestReceipt;

// The choices of the open-file dialog for the file a test sends.
inline constexpr std::array<FileFilter, 2> CommandFileFilters{{{"Text Files (*.txt)", "*.txt"}, {"All Files", "*.*"}}};

// What a test that ended without an error says, in a box owned by the test dialog.
inline constexpr const char* TestFinishedCaption = "TFP test";
inline constexpr const char* TestFinishedText = "Test Finished.";

// What the test dialog does, without its window. Each test and each detection opens the
// printer afresh in test mode, so every error is shown with its code and the program goes
// on. The dialog draws its controls and hands its buttons and texts to this.
class TestForm {
public:
    // showSerialNumber puts a serial number into the dialog's field at once; an empty text
    // clears it.
    TestForm(SenderSession& session, std::function<void(const std::string&)> showSerialNumber);

    // The longest address the field takes.
    static constexpr int AddressLimit = 259;

    // The ports the address field lists, as the system lists them.
    std::vector<int> PresentPorts() const;

    // The typed address with ":" and the rate in use appended when it has no ":".
    std::string Address(std::string_view typed) const;

    // Opens the printer at the typed address and shows its serial number, then sends the
    // chosen file, or else the test receipt through a temporary file of its own that is
    // removed afterwards; the choice and the file are remembered for the next opening. An
    // opening that failed is followed by the sending all the same, which then fails too.
    // True when the test ended without an error.
    bool RunTest(std::string_view typed, bool sendsFile, const std::string& file);

    // Clears the serial number, opens the printer at the typed address and shows the
    // number it reports.
    void Detect(std::string_view typed);

private:
    void OpenPrinter(std::string_view typed);

    SenderSession& session_;
    std::function<void(const std::string&)> showSerialNumber_;
};
