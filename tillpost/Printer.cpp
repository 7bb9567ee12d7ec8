#include "tillpost/Printer.h"

#include "tillpost/CheckNumberFile.h"
#include "tillpost/CommandFile.h"
#include "tillpost/Frames.h"

#include "platform/PathText.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int SerialAttempts = 40;
constexpr int TcpAttempts = 5;
constexpr int WantedProbes = 5;

// A probe answer's serial number: a decimal number from 1 to 999999 with nothing after it.
bool IsValidSerialNumber(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos || text.find_first_not_of("0123456789", first) != std::string::npos)
        return false;
    long value = std::strtol(text.c_str() + first, nullptr, 10);
    return value >= 1 && value <= 999999;
}

std::string_view Bytes(const uint8_t* data, size_t length)
{
    return {reinterpret_cast<const char*>(data), length};
}

// Faults of the workstation rather than of the receipt: said whatever the settings say
// about showing messages.
void TellErrorStream(const std::string& text)
{
    std::fputs(("tillpost: " + text + "\n").c_str(), stderr);
}

} // namespace

Printer::Printer(SenderSettings settings, ErrorDisplay& display, Clock& clock, LinkMaker makeLink)
    : settings_(std::move(settings)), display_(display), clock_(clock), makeLink_(std::move(makeLink))
{
}

std::unique_ptr<DeviceLink> Printer::ClosedLinkOf(std::string_view address, const LinkContext& context)
{
    return CreateLink(address, false, context);
}

int Printer::OpenPrinter(std::string_view address, size_t addressLimit)
{
    checkNumberFile_ = settings_.CheckNumberFile();
    // A file left from the previous receipt would give the caller its number as this one's.
    if (!checkNumberFile_.empty()) {
        if (std::error_code error = DeleteCheckNumberFile(PathOfText(checkNumberFile_))) {
            TellErrorStream("the check-number file " + checkNumberFile_ + " cannot be deleted: " + error.message());
            return ReportError(RuntimeError);
        }
    }
    link_.reset();
    if (address.size() <= addressLimit)
        link_ = makeLink_(address, LinkContext{settings_, clock_});
    if (link_) {
        link_->SetOption(LinkOptionWaitTxEmpty, settings_.UseHardware() ? 1 : 0);
        if (!link_->Open())
            link_.reset();
    }
    if (!link_)
        return ReportError(CannotOpenAddress);
    DetectProtocolType();
    table_ = BuildConversionTable(protocolType_);
    convert_ = settings_.Oem();
    return NoError;
}

void Printer::DetectProtocolType()
{
    protocolType_ = settings_.ProtocolType();
    if (!link_)
        return;
    int attempts = link_->Kind() == LinkKind::Serial ? SerialAttempts : TcpAttempts;
    int successes = 0;
    for (int attempt = 0; attempt < attempts && successes < WantedProbes; ++attempt) {
        if (ProbeDevice(StartByteOf(protocolType_)) != NoError) {
            int other = 1 - protocolType_;
            if (ProbeDevice(StartByteOf(other)) != NoError)
                continue;
            protocolType_ = other;
            if (!settings_.SetProtocolType(other) && !typeNotSavedTold_) {
                typeNotSavedTold_ = true;
                TellErrorStream("the detected protocol type " + std::to_string(other) + " cannot be saved in "
                                + TextOfPath(settings_.File()));
            }
        }
        ++successes;
    }
}

int Printer::ProbeDevice(uint8_t startByte)
{
    std::string frame{static_cast<char>(startByte), static_cast<char>(ProbeLetter)};
    AppendChecksum(frame, 0, 0);
    if (!WriteFrame(frame))
        return SendError;
    uint8_t answer[ShortAnswerLength];
    if (!link_->ReadExact(answer, sizeof answer, link_->ShortTimeout()))
        return CommunicationTimeout;
    if (answer[0] != StatusAck && answer[0] != StatusProbeAck)
        return answer[0] == StatusNack ? NackReceived : InvalidData;
    if (answer[9] != LineFeed)
        return InvalidData;
    if (!ChecksumMatches(Bytes(answer, 7), answer[7], answer[8]))
        return ChecksumError;
    serialNumber_.assign(Bytes(answer + 1, SerialNumberLength));
    return IsValidSerialNumber(serialNumber_) ? NoError : InvalidData;
}

unsigned Printer::ValidateCommandFile(const std::filesystem::path& file)
{
    return ::ValidateCommandFile(file, [this](int code, unsigned line) { ReportError(code, line); });
}

bool Printer::WriteFrame(const std::string& frame)
{
    return link_ && link_->Write(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
}

int Printer::SendCommand(std::string_view payload)
{
    std::string frame = header_;
    frame += payload;
    AppendChecksum(frame, header_.size(), seed_);
    if (!WriteFrame(frame))
        return ReportError(CommunicationTimeout);
    return ReadAck();
}

int Printer::SendCommandFile(const std::filesystem::path& file, unsigned count)
{
    lastError_ = NoError;
    seed_ = BuildHeader(header_, StartByteOf(protocolType_), serialNumber_);
    if (int error = SendCommand("a"))
        return error;
    int error = NoError;
    const ConversionTable* conversion = convert_ ? &table_ : nullptr;
    bool sent = SendCommandLines(
        file, count, conversion, [&](const std::string& payload) { return (error = SendCommand(payload)) == NoError; },
        [&](int code, unsigned line) { error = ReportError(code, line); });
    if (!sent)
        return error;
    if (int closing = SendCommand("z"))
        return closing;
    int result = ReadFinalAnswer();
    if (!WriteFrame(ShortAnswer(result != NoError ? StatusNack : StatusAck, serialNumber_)))
        return ReportError(CommunicationTimeout);
    if (result != NoError)
        return ReportError(result);
    // Without the file the caller would take the printed receipt for one never closed.
    return checkNumberUnwritten_ ? ReportError(RuntimeError) : NoError;
}

int Printer::ReadAck()
{
    uint8_t answer[ShortAnswerLength];
    if (!link_ || !link_->ReadExact(answer, sizeof answer, link_->LongTimeout()))
        return ReportError(CommunicationTimeout);
    if (answer[0] != StatusAck)
        return ReportError(answer[0] == StatusNack ? NackReceived : InvalidData);
    if (answer[9] != LineFeed)
        return ReportError(InvalidData);
    if (!ChecksumMatches(Bytes(answer, 7), answer[7], answer[8]))
        return ReportError(ChecksumError);
    if (Bytes(answer + 1, SerialNumberLength) != serialNumber_)
        return ReportError(GeneralError);
    return NoError;
}

int Printer::ReadFinalAnswer()
{
    uint8_t answer[FinalAnswerLength];
    if (!link_ || !link_->ReadExact(answer, sizeof answer, link_->LongTimeout()))
        return CommunicationTimeout;
    int result = NoError;
    if (answer[0] != StartByteType0 && answer[0] != StartByteType1)
        result = InvalidData;
    if (answer[22] != LineFeed)
        result = InvalidData;
    if (Bytes(answer + 1, SerialNumberLength) != serialNumber_)
        result = GeneralError;
    if (answer[7] != FinalMarker)
        result = InvalidData;
    if (!ChecksumMatches(Bytes(answer, 20), answer[20], answer[21]))
        result = ChecksumError;
    if (!WriteFrame(ShortAnswer(result != NoError ? StatusNack : StatusAck, serialNumber_)))
        return SendError;
    checkNumberUnwritten_ = false;
    if (!checkNumberFile_.empty()) {
        std::string_view number = Bytes(answer + 8, 5);
        if (std::error_code error = WriteCheckNumberFile(PathOfText(checkNumberFile_), number)) {
            checkNumberUnwritten_ = true;
            TellErrorStream("the receipt was printed, but its number " + std::string(number)
                            + " cannot be written to the check-number file " + checkNumberFile_ + ": "
                            + error.message());
        }
    }
    return result;
}

int Printer::ReportError(int code, unsigned line)
{
    bool show = testMode_ || settings_.ShowErrors();
    bool showNumber = testMode_ || settings_.ShowErrorNumber();
    if (code != NoError && show) {
        std::string text = ErrorMessage(code, line);
        if (showNumber)
            text += "\r\nError code: " + std::to_string(code);
        display_.ShowError(settings_.Caption(), text);
    }
    link_.reset();
    lastError_ = code;
    return code;
}
