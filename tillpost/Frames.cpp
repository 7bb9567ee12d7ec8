#include "tillpost/Frames.h"

uint8_t StartByteOf(int protocolType)
{
    return protocolType == 1 ? StartByteType1 : StartByteType0;
}

uint8_t XorOf(std::string_view bytes, uint8_t seed)
{
    uint8_t x = seed;
    for (char byte : bytes)
        x ^= static_cast<uint8_t>(byte);
    return x;
}

uint8_t BuildHeader(std::string& frame, uint8_t startByte, std::string_view serialNumber)
{
    frame.assign(1, static_cast<char>(startByte));
    frame += serialNumber.substr(0, SerialNumberLength);
    frame.resize(1 + SerialNumberLength, '0');
    return XorOf(frame);
}

void AppendChecksum(std::string& frame, size_t from, uint8_t seed)
{
    uint8_t x = XorOf(std::string_view(frame).substr(from), seed);
    frame += static_cast<char>(0x30 | (x >> 4));
    frame += static_cast<char>(0x30 | (x & 0x0F));
    frame += static_cast<char>(LineFeed);
}

bool ChecksumMatches(std::string_view bytes, uint8_t first, uint8_t second)
{
    uint8_t expected = static_cast<uint8_t>(((first << 4) & 0xFF) | (second & 0x0F));
    return XorOf(bytes) == expected;
}

std::string ShortAnswer(uint8_t status, std::string_view serialNumber)
{
    std::string frame;
    BuildHeader(frame, status, serialNumber);
    AppendChecksum(frame, 0, 0);
    return frame;
}
