#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The printer side of the fiscal printer protocol, without a transport: frames in,
// answers out, with faults that can be planted in chosen answers.

enum class FaultKind {
    Nack,        // status 0x15 (a final answer starts with it)
    BadChecksum, // checksum characters that do not match
    WrongSerial, // another printer's serial number
    MissingLf,   // the last byte is not LF
    BadStatus,   // status 0x0E where only 0x06 will do; an unknown start byte in a final answer
    BadMarker,   // a final answer without its "c"
    Late,        // the answer comes after a delay
    Split,       // the answer comes in three pieces with pauses between them
    Silence,     // no answer at all
    Garbage,     // bytes of the right length that mean nothing
    Close,       // the connection is closed instead
};

enum class FaultTarget {
    Probe,   // every probe answer
    Command, // the answer to the n-th command of a receipt ("a" is 1); 0: every command
    Final,   // the final answer of a receipt
};

// Every fault whose target matches is applied to an answer, in the order given.
struct Fault {
    FaultKind kind;
    FaultTarget target;
    int index = 0;
    int milliseconds = 0;
};

struct SimulatorConfig {
    std::string serialNumber = "123456";
    bool answersType0 = true; // probes with start byte 0xAA
    bool answersType1 = true; // probes with start byte 0x02
    uint8_t probeStatus = 0x0E;
    unsigned receiptNumber = 1;
    std::vector<Fault> faults;
};

// One answer and how it is to be delivered.
struct Answer {
    std::string bytes;
    int delay = 0;      // milliseconds before the first byte
    int splitPause = 0; // milliseconds between pieces; 0 sends it whole
    bool close = false; // close the connection instead of answering
};

class EcrSimulator {
public:
    explicit EcrSimulator(SimulatorConfig config) : config_(std::move(config)) {}

    // The answers to one received frame (LF included).
    std::vector<Answer> Receive(std::string_view frame);

    // Every frame received so far, in order.
    std::vector<std::string> Frames() const;

private:
    std::vector<Answer> AnswerProbe(std::string_view frame);
    std::vector<Answer> AnswerCommand(std::string_view frame);
    bool Targets(const Fault& fault, FaultTarget target, int index) const;
    Answer Deliver(std::string bytes, FaultTarget target, int index) const;

    SimulatorConfig config_;
    mutable std::mutex mutex_;
    std::vector<std::string> frames_;
    int commandIndex_ = 0;
    uint8_t receiptStart_ = 0xAA;
};

// Frames with their checksum, as the printer builds them.
std::string PrinterShortAnswer(uint8_t status, std::string_view serialNumber);
std::string PrinterFinalAnswer(uint8_t startByte, std::string_view serialNumber, unsigned receiptNumber);

// A frame as readable text: printable bytes as they are, others as <xx>.
std::string ShowFrame(std::string_view frame);
