#pragma once

#include "tillpost/Printer.h"

#include <string>
#include <string_view>

// An address without ":" gets ":" and the baud rate appended.
std::string CompleteAddress(std::string_view address, unsigned baudRate);

// The command line keeps the completed address in a 64-byte buffer with its terminating NUL.
constexpr size_t CommandLineAddressLimit = 63;

// A command-line run: open the printer, check the ECR number, validate and send the file.
// Returns the exit code.
int RunCommandLine(Printer& printer, const std::string& file, const std::string& ecrNumber,
                   const std::string& address);
