#pragma once

#include "tillpost/Conversion.h"
#include "tillpost/DeviceLink.h"
#include "tillpost/ErrorCodes.h"
#include "tillpost/LinkAddress.h"
#include "tillpost/Settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The run state of the sender and the printer protocol over one link: the probe that learns
// the serial number and protocol type, and the receipt run. Every exchange writes one frame
// and reads one answer of fixed length; the first fault ends the run with an error code.
// Operations that can fail return 0 or the code they reported.
class Printer {
public:
    // Makes the closed link of an address; none when the address names nothing.
    using LinkMaker = std::function<std::unique_ptr<DeviceLink>(std::string_view address, const LinkContext& context)>;

    Printer(SenderSettings settings, ErrorDisplay& display, Clock& clock = CurrentClock(),
            LinkMaker makeLink = ClosedLinkOf);

    // Deletes the check-number file, opens a fresh link and detects the protocol type. An
    // address longer than the limit gives no link. A check-number file that cannot be
    // deleted ends it with RuntimeError, the reason on stderr, before the link is opened.
    int OpenPrinter(std::string_view address, size_t addressLimit = std::string_view::npos);
    // A type that cannot be saved in the settings is used all the same; stderr is told so
    // once in the life of the printer.
    void DetectProtocolType();
    // One probe exchange with the start byte; the code is returned, not reported.
    int ProbeDevice(uint8_t startByte);
    // The validation pass over the command file, reporting here; 0 after an error.
    unsigned ValidateCommandFile(const std::filesystem::path& file);
    int SendCommandFile(const std::filesystem::path& file, unsigned count);
    int ReadAck();
    // Reads, checks and acknowledges the final answer and records the receipt number; the
    // code is returned, not reported. A number that cannot be recorded is said on stderr, and
    // the run that printed the receipt ends with RuntimeError.
    int ReadFinalAnswer();
    // Shows the error as the settings or the test mode say, destroys the link and keeps
    // the code as the last error. Returns the code.
    int ReportError(int code, unsigned line = 0);

    const std::string& SerialNumber() const { return serialNumber_; }
    void SetSerialNumber(std::string serialNumber) { serialNumber_ = std::move(serialNumber); }
    int ProtocolType() const { return protocolType_; }
    void SetTestMode() { testMode_ = true; }
    int LastError() const { return lastError_; }
    void ClearLastError() { lastError_ = NoError; }
    const SenderSettings& Settings() const { return settings_; }

private:
    static std::unique_ptr<DeviceLink> ClosedLinkOf(std::string_view address, const LinkContext& context);

    bool WriteFrame(const std::string& frame);
    // Frames the payload after the header, writes it and reads the acknowledgement.
    int SendCommand(std::string_view payload);

    SenderSettings settings_;
    ErrorDisplay& display_;
    Clock& clock_;
    LinkMaker makeLink_;
    std::string serialNumber_ = "000000";
    int protocolType_ = 0;
    uint8_t seed_ = 0;
    std::string header_;
    bool testMode_ = false;
    int lastError_ = NoError;
    std::unique_ptr<DeviceLink> link_;
    std::string checkNumberFile_;
    bool typeNotSavedTold_ = false;
    bool checkNumberUnwritten_ = false;
    bool convert_ = false;
    ConversionTable table_{};
};
