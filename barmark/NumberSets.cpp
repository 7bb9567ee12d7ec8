/*
 * Constant tables indexed by digit value, from which the encoders take their patterns.
 */
#include "barmark/NumberSets.h"

const NumberSet NumberSetA = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011",
};

// Each pattern is the same digit's set C pattern read backwards.
const NumberSet NumberSetB = {
    "0100111", "0110011", "0011011", "0100001", "0011101",
    "0111001", "0000101", "0010001", "0001001", "0010111",
};

// Each pattern is the same digit's set A pattern with bars and spaces swapped.
const NumberSet NumberSetC = {
    "1110010", "1100110", "1101100", "1000010", "1011100",
    "1001110", "1010000", "1000100", "1001000", "1110100",
};

const std::array<std::string_view, 10> ParityTable = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};
