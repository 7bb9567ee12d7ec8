#include "tillpost/TestForm.h"

#include "platform/PathText.h"
#include "platform/TemporaryFile.h"
#include "tillpost/ComPorts.h"
#include "tillpost/CommandLine.h"

#include <optional>

const char* const TestReceipt = "BELUN\r\nPSOME TEXT HERE\r\nT0000010000 TOTAL\r\nEND BELUN\r\n";

TestForm::TestForm(SenderSession& session, std::function<void(const std::string&)> showSerialNumber)
    : session_(session), showSerialNumber_(std::move(showSerialNumber))
{
}

namespace {

// Port numbers the system's list may hold.
constexpr int PortCapacity = 256;

} // namespace

std::vector<int> TestForm::PresentPorts() const
{
    return ListComPorts(PortCapacity, session_.printer.Settings());
}

std::string TestForm::Address(std::string_view typed) const
{
    return CompleteAddress(typed, session_.rateInUse);
}

void TestForm::OpenPrinter(std::string_view typed)
{
    session_.printer.OpenPrinter(Address(typed));
    showSerialNumber_(session_.printer.SerialNumber());
}

bool TestForm::RunTest(std::string_view typed, bool sendsFile, const std::string& file)
{
    Printer& printer = session_.printer;
    printer.SetTestMode();
    printer.ClearLastError();
    OpenPrinter(typed);
    session_.testSendsFile = sendsFile;
    std::optional<TemporaryFile> receipt;
    std::filesystem::path sent;
    if (sendsFile) {
        session_.testFile = file;
        sent = PathOfText(file);
    } else {
        receipt.emplace("tfp", TestReceipt);
        sent = receipt->Path();
    }
    if (unsigned count = printer.ValidateCommandFile(sent))
        printer.SendCommandFile(sent, count);
    return printer.LastError() == NoError;
}

void TestForm::Detect(std::string_view typed)
{
    session_.printer.SetTestMode();
    session_.printer.ClearLastError();
    showSerialNumber_("");
    OpenPrinter(typed);
}
