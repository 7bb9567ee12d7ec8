/*
 * Pins down the bytes of a frame: two checksum characters holding the halves of an XOR, a line
 * feed, and a seed that brings the header into the sum.
 */
#include "tillpost/Frames.h"

#include <gtest/gtest.h>

namespace {

TEST(Frames, ChecksumCharactersCarryTheHalvesOfTheXor)
{
    std::string frame("\xAB", 1);
    AppendChecksum(frame, 0, 0);
    EXPECT_EQ(frame, "\xAB:;\n");

    std::string seeded = "x";
    AppendChecksum(seeded, 0, 'x' ^ 0xAB);
    EXPECT_EQ(seeded, "x:;\n");
}

TEST(Frames, HeaderSeedMakesTheChecksumCoverTheWholeFrame)
{
    std::string frame;
    uint8_t seed = BuildHeader(frame, StartByteType0, "123456");
    EXPECT_EQ(frame, "\xAA" "123456");
    frame += "a";
    // Offset 7 skips the header, which the seed already covers: 0xAA XOR the six digits is 0xAD,
    // and XOR 'a' (0x61) gives 0xCC, hence two '<' characters.
    AppendChecksum(frame, 7, seed);
    EXPECT_EQ(frame.size(), 11u);
    EXPECT_TRUE(ChecksumMatches(std::string_view(frame).substr(0, 8), frame[8], frame[9]));
    EXPECT_EQ(frame.substr(8), "<<\n");
}

TEST(Frames, ReceiverIgnoresTheUpperHalvesOfTheChecksumCharacters)
{
    std::string bytes("\xAB", 1);
    EXPECT_TRUE(ChecksumMatches(bytes, 0x3A, 0x3B));
    EXPECT_TRUE(ChecksumMatches(bytes, 0xFA, 0x7B));
    EXPECT_FALSE(ChecksumMatches(bytes, 0x3A, 0x3C));
}

TEST(Frames, ShortAnswerAndProbe)
{
    EXPECT_EQ(ShortAnswer(StatusAck, "123456"), "\x06" "12345601\n");
    std::string probe{static_cast<char>(StartByteType1), '?'};
    AppendChecksum(probe, 0, 0);
    EXPECT_EQ(probe, "\x02?3=\n");
}

} // namespace
