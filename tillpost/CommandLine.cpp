#include "tillpost/CommandLine.h"

#include "platform/PathText.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t EcrNumberLength = 6;

bool IsValidEcrNumber(const std::string& number)
{
    return number.size() <= EcrNumberLength && number.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

std::string CompleteAddress(std::string_view address, unsigned baudRate)
{
    std::string completed(address);
    if (completed.find(':') == std::string::npos)
        completed += ":" + std::to_string(baudRate);
    return completed;
}

int RunCommandLine(Printer& printer, const std::string& file, const std::string& ecrNumber,
                   const std::string& address)
{
    std::string completed = CompleteAddress(address, printer.Settings().Speed());
    if (int error = printer.OpenPrinter(completed, CommandLineAddressLimit))
        return error;
    if (!IsValidEcrNumber(ecrNumber))
        return printer.ReportError(InvalidSerialNumber);
    unsigned long ecr = std::strtoul(ecrNumber.c_str(), nullptr, 10);
    if (ecr != 0) {
        char serial[24];
        std::snprintf(serial, sizeof serial, "%06lu", ecr);
        printer.SetSerialNumber(serial);
    }
    unsigned count = printer.ValidateCommandFile(PathOfText(file));
    if (count == 0)
        return printer.LastError();
    if (int error = printer.SendCommandFile(PathOfText(file), count))
        return error;
    return printer.ReportError(NoError);
}
