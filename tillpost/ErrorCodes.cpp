#include "tillpost/ErrorCodes.h"

std::string ErrorMessage(int code, unsigned line)
{
    switch (code) {
    case InvalidSerialNumber:
        return "Invalid serial number!";
    case CannotOpenAddress:
        return "Address/COM cannot be opened!";
    case CommunicationTimeout:
        return "Communication timeout!";
    case FileNotFound:
        return "File not found!";
    case InvalidFileFormat:
        return "Invalid input file format!";
    case ErrorOnLine:
        return "Error in input file on line: " + std::to_string(line);
    case ChecksumError:
        return "CRC error!";
    case InvalidData:
        return "Invalid data received!";
    case NackReceived:
        return "NACK received (negative answer from the ECR)!";
    case RuntimeError:
        return "Runtime error/exception!";
    case SendError:
        return "Error sending data!";
    default:
        return "General error";
    }
}
