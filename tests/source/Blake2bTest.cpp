#include "update/source/Blake2b.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Hex(const std::array<unsigned char, 64>& bytes)
{
    static const char Digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes)
        text += {Digits[byte >> 4], Digits[byte & 15]};
    return text;
}

std::span<const unsigned char> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(Blake2b512, KnownHashes)
{
    Blake2b512 empty;
    EXPECT_EQ(Hex(empty.Digest().value()),
              "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934eb04b903a685b14"
              "48b755d56f701afe9be2ce");
    Blake2b512 abc;
    abc.Add(BytesOf("abc"));
    EXPECT_EQ(Hex(abc.Digest().value()),
              "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8db"
              "f1925ab92386edd4009923");
}

TEST(Blake2b512, PiecesHashAsTheWhole)
{
    // 1,024,000 bytes: 0 to 255, 4,000 times, in pieces of uneven sizes.
    std::vector<unsigned char> bytes;
    for (int round = 0; round < 4000; ++round)
        for (int value = 0; value < 256; ++value)
            bytes.push_back(static_cast<unsigned char>(value));
    Blake2b512 hash;
    for (std::size_t at = 0, size = 1; at < bytes.size(); at += size, size = size * 3 % 70001 + 1)
        hash.Add(std::span(bytes).subspan(at, std::min(size, bytes.size() - at)));
    EXPECT_EQ(Hex(hash.Digest().value()),
              "a3ef6e3f9ba6be86c40d4fd165646ea9c1c9b2b3376720f54f97650cbdc97e5334574f1d4f085469e34e9954357f7db5ee47161f19"
              "ef52d946e918ccf4e254f5");
}

} // namespace
