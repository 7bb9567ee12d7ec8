#pragma once

#include <string>

// The sender's error codes; each is also the exit code of a command-line run.
enum ErrorCode : int {
    NoError = 0,
    InvalidSerialNumber = 12,
    CannotOpenAddress = 22,
    CommunicationTimeout = 23,
    FileNotFound = 30,
    InvalidFileFormat = 31,
    ErrorOnLine = 32,
    ChecksumError = 40,
    InvalidData = 41,
    NackReceived = 42,
    GeneralError = 50,
    RuntimeError = 51,
    SendError = 53,
};

// The message of a code; code 32 carries the line number. Unknown codes are "General error".
std::string ErrorMessage(int code, unsigned line);

// Where errors go to be shown. The command line and the dialogs each have their own.
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    virtual void ShowError(const std::string& caption, const std::string& text) = 0;
};
