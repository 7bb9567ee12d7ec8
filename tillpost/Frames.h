#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Frame bytes shared by the sender and anything that speaks the printer side.
constexpr uint8_t StartByteType0 = 0xAA;
constexpr uint8_t StartByteType1 = 0x02;
constexpr uint8_t StatusAck = 0x06;
constexpr uint8_t StatusNack = 0x15;
constexpr uint8_t StatusProbeAck = 0x0E;
constexpr uint8_t LineFeed = 0x0A;
constexpr uint8_t ProbeLetter = '?';
constexpr uint8_t FinalMarker = 'c';

constexpr size_t SerialNumberLength = 6;
constexpr size_t ShortAnswerLength = 10;
constexpr size_t FinalAnswerLength = 23;
constexpr size_t ProbeLength = 5;

uint8_t StartByteOf(int protocolType);

// Replaces the frame by start byte and serial number (bytes 0-6); returns their XOR.
uint8_t BuildHeader(std::string& frame, uint8_t startByte, std::string_view serialNumber);

// Appends the two checksum characters and LF for the bytes from `from` to the end, with
// the seed folded in.
void AppendChecksum(std::string& frame, size_t from, uint8_t seed);

uint8_t XorOf(std::string_view bytes, uint8_t seed = 0);

// Whether the checksum characters belong to the bytes; their upper halves are not examined.
bool ChecksumMatches(std::string_view bytes, uint8_t first, uint8_t second);

// Status, serial number, checksum, LF.
std::string ShortAnswer(uint8_t status, std::string_view serialNumber);
