#pragma once

#include <array>

// Pictures of the library kept with the tests (in pictures/): the library writes exactly
// these bytes on every system, so what the tests read back from one holds for all.
struct KnownPicture {
    const char* code;
    const char* file;
};

inline constexpr std::array<KnownPicture, 3> KnownPictures{{
    {"590123412345", "ean13.emf"},
    {"96385074", "ean8.emf"},
    {"ABCDEFGHIJKL", "letters.emf"},
}};
