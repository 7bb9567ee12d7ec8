#include "tools/ecr-sim/EcrSimulator.h"

#include "tillpost/Frames.h"

#include <cstdio>

namespace {

std::string WithChecksum(std::string body)
{
    AppendChecksum(body, 0, 0);
    return body;
}

// Applies the fault to a frame whose checksum and LF are its last three bytes.
void Spoil(std::string& frame, FaultKind kind)
{
    std::string body = frame.substr(0, frame.size() - 3);
    switch (kind) {
    case FaultKind::Nack:
        body[0] = static_cast<char>(StatusNack);
        break;
    case FaultKind::WrongSerial:
        body.replace(1, SerialNumberLength, body.substr(1, SerialNumberLength) == "654321" ? "111111" : "654321");
        break;
    case FaultKind::BadStatus:
        body[0] = static_cast<char>(body[0] == static_cast<char>(StatusAck) ? StatusProbeAck : 0x55);
        break;
    case FaultKind::BadMarker:
        if (body.size() > 7)
            body[7] = 'x';
        break;
    case FaultKind::Garbage:
        frame.assign(frame.size(), '\xFF');
        return;
    case FaultKind::BadChecksum:
        frame[frame.size() - 2] = static_cast<char>(frame[frame.size() - 2] ^ 0x01);
        return;
    case FaultKind::MissingLf:
        frame.back() = 'X';
        return;
    default:
        return;
    }
    frame = WithChecksum(body);
}

} // namespace

std::string PrinterShortAnswer(uint8_t status, std::string_view serialNumber)
{
    return WithChecksum(static_cast<char>(status) + std::string(serialNumber));
}

std::string PrinterFinalAnswer(uint8_t startByte, std::string_view serialNumber, unsigned receiptNumber)
{
    char number[16];
    std::snprintf(number, sizeof number, "%05u", receiptNumber % 100000);
    std::string body = static_cast<char>(startByte) + std::string(serialNumber) + static_cast<char>(FinalMarker);
    body += number;
    body += "0000000";
    return WithChecksum(body);
}

std::string ShowFrame(std::string_view frame)
{
    std::string shown;
    for (char byte : frame) {
        auto value = static_cast<uint8_t>(byte);
        if (value >= 0x20 && value < 0x7F && byte != '<') {
            shown += byte;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02x>", value);
            shown += hex;
        }
    }
    return shown;
}

std::vector<Answer> EcrSimulator::Receive(std::string_view frame)
{
    {
        std::lock_guard lock(mutex_);
        frames_.emplace_back(frame);
    }
    if (frame.empty())
        return {};
    auto start = static_cast<uint8_t>(frame[0]);
    if (start != StartByteType0 && start != StartByteType1)
        return {}; // the sender's acknowledgement of a final answer
    if (frame.size() == ProbeLength && static_cast<uint8_t>(frame[1]) == ProbeLetter)
        return AnswerProbe(frame);
    return AnswerCommand(frame);
}

std::vector<std::string> EcrSimulator::Frames() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

bool EcrSimulator::Targets(const Fault& fault, FaultTarget target, int index) const
{
    return fault.target == target && (target != FaultTarget::Command || fault.index == 0 || fault.index == index);
}

Answer EcrSimulator::Deliver(std::string bytes, FaultTarget target, int index) const
{
    Answer answer{std::move(bytes)};
    for (const Fault& fault : config_.faults) {
        if (!Targets(fault, target, index))
            continue;
        switch (fault.kind) {
        case FaultKind::Late:
            answer.delay = fault.milliseconds;
            break;
        case FaultKind::Split:
            answer.splitPause = fault.milliseconds;
            break;
        case FaultKind::Silence:
            answer.bytes.clear();
            break;
        case FaultKind::Close:
            answer.close = true;
            break;
        default:
            if (!answer.bytes.empty())
                Spoil(answer.bytes, fault.kind);
            break;
        }
    }
    return answer;
}

std::vector<Answer> EcrSimulator::AnswerProbe(std::string_view frame)
{
    auto start = static_cast<uint8_t>(frame[0]);
    bool answers = start == StartByteType0 ? config_.answersType0 : config_.answersType1;
    if (!answers || !ChecksumMatches(frame.substr(0, 2), static_cast<uint8_t>(frame[2]), static_cast<uint8_t>(frame[3])))
        return {};
    return {Deliver(PrinterShortAnswer(config_.probeStatus, config_.serialNumber), FaultTarget::Probe, 0)};
}

std::vector<Answer> EcrSimulator::AnswerCommand(std::string_view frame)
{
    bool intact = frame.size() >= 10 &&
                  ChecksumMatches(frame.substr(0, frame.size() - 3), static_cast<uint8_t>(frame[frame.size() - 3]),
                                  static_cast<uint8_t>(frame[frame.size() - 2]));
    char letter = frame.size() > 10 ? frame[7] : '\0';
    std::lock_guard lock(mutex_);
    if (letter == 'a') {
        commandIndex_ = 0;
        receiptStart_ = static_cast<uint8_t>(frame[0]);
    }
    ++commandIndex_;
    std::vector<Answer> answers{Deliver(PrinterShortAnswer(intact ? StatusAck : StatusNack, config_.serialNumber),
                                        FaultTarget::Command, commandIndex_)};
    if (intact && letter == 'z') {
        answers.push_back(Deliver(PrinterFinalAnswer(receiptStart_, config_.serialNumber, config_.receiptNumber),
                                  FaultTarget::Final, 0));
        ++config_.receiptNumber;
    }
    return answers;
}
