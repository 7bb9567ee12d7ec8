#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Frames as the printer must receive them, their checksum characters and LF computed here
// independently of the sender.

inline std::string Sealed(std::string frame)
{
    uint8_t x = 0;
    for (char byte : frame)
        x ^= static_cast<uint8_t>(byte);
    frame += static_cast<char>(0x30 | (x >> 4));
    frame += static_cast<char>(0x30 | (x & 0x0F));
    return frame + "\n";
}

inline std::string Command(std::string_view start, std::string_view serial, std::string_view payload)
{
    return Sealed(std::string(start) + std::string(serial) + std::string(payload));
}

// The body of a receipt with a line of every kind.
inline std::vector<std::string> EveryLineKind()
{
    return {"*ITEM" + std::string(20, '.') + "000010000000000100x01",
            "+000010002y",
            "-000010000z",
            "Ox000001000",
            "S000010000x99",
            "PABCDE",
            "P" + std::string(22, 'q') + "CUT",
            "pwide",
            "p" + std::string(39, 'w') + "CUT",
            "Rk12",
            "R",
            "rabc",
            ";nothing sent"};
}

// What the printer receives of that receipt after the probes: a command per line, the total,
// the closing and the sender's two acknowledgements of the final answer.
inline std::vector<std::string> FramesOfEveryLineKind(std::string_view start, std::string_view serial)
{
    return {
        Command(start, serial, "a"),
        Command(start, serial, "pITEM" + std::string(20, '.') + "000010000000000100x01"),
        Command(start, serial, "m+000010002y"),
        Command(start, serial, "m-000010000z"),
        Command(start, serial, "fx000001000"),
        Command(start, serial, "s000010000x99"),
        Command(start, serial, "tABCDE" + std::string(17, ' ')),
        Command(start, serial, "t" + std::string(22, 'q')),
        Command(start, serial, "Twide" + std::string(35, ' ')),
        Command(start, serial, "T" + std::string(39, 'w')),
        Command(start, serial, "k12"),
        Command(start, serial, ""),
        Command(start, serial, "abc"),
        Command(start, serial, "q0000010000 TOTAL"),
        Command(start, serial, "z"),
        Sealed("\x06" + std::string(serial)),
        Sealed("\x06" + std::string(serial)),
    };
}
