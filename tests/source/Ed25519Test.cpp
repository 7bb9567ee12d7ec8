#include "update/source/Ed25519.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Hex(std::string_view digits)
{
    std::vector<unsigned char> bytes;
    for (std::size_t at = 0; at + 1 < digits.size(); at += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(digits.substr(at, 2)), nullptr, 16)));
    return bytes;
}

template <std::size_t Size>
std::array<unsigned char, Size> Fixed(std::string_view digits)
{
    std::vector<unsigned char> bytes = Hex(digits);
    std::array<unsigned char, Size> fixed {};
    std::copy(bytes.begin(), bytes.end(), fixed.begin());
    return fixed;
}

// The examples of RFC 8032, 7.1.
struct Example {
    const char* key;
    const char* message;
    const char* signature;
};

const Example Examples[] = {
    {"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe"
     "24655141438e7a100b"},
    {"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb430"
     "2aeeb00d291612bb0c00"},
    {"fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed2"
     "8dc027beceea1ec40a"},
};

TEST(Ed25519, ExamplesOfTheStandardVerify)
{
    for (const Example& example : Examples) {
        auto key = Fixed<32>(example.key);
        auto signature = Fixed<64>(example.signature);
        EXPECT_TRUE(IsSigningKey(key)) << example.key;
        EXPECT_TRUE(VerifiesEd25519(signature, Hex(example.message), key)) << example.key;
    }
}

TEST(Ed25519, AnyChangedBitFails)
{
    const Example& example = Examples[2];
    auto key = Fixed<32>(example.key);
    auto signature = Fixed<64>(example.signature);
    std::vector<unsigned char> message = Hex(example.message);
    for (std::size_t bit = 0; bit < message.size() * 8; ++bit) {
        std::vector<unsigned char> changed = message;
        changed[bit / 8] ^= static_cast<unsigned char>(1 << bit % 8);
        EXPECT_FALSE(VerifiesEd25519(signature, changed, key)) << "message bit " << bit;
    }
    for (std::size_t bit = 0; bit < 512; bit += 7) {
        auto changed = signature;
        changed[bit / 8] ^= static_cast<unsigned char>(1 << bit % 8);
        EXPECT_FALSE(VerifiesEd25519(changed, message, key)) << "signature bit " << bit;
    }
    EXPECT_FALSE(VerifiesEd25519(signature, Hex(Examples[1].message), key));
    EXPECT_FALSE(VerifiesEd25519(signature, message, Fixed<32>(Examples[1].key)));
}

TEST(Ed25519, SignatureWhoseNumberIsNotBelowTheOrderFails)
{
    // S + L verifies in the group but is not the signature's one text.
    const Example& example = Examples[1];
    auto signature = Fixed<64>(example.signature);
    auto order = Fixed<32>("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
    unsigned carry = 0;
    for (std::size_t at = 0; at < 32; ++at) {
        unsigned sum = signature[32 + at] + order[at] + carry;
        signature[32 + at] = static_cast<unsigned char>(sum);
        carry = sum >> 8;
    }
    EXPECT_FALSE(VerifiesEd25519(signature, Hex(example.message), Fixed<32>(example.key)));
}

// Keys that name no point, or a point that signs nothing; libgcrypt aborts on those of a
// short y, or of x = 0, if they reach its curve.
const char* const NoSigningKeys[] = {
    "0000000000000000000000000000000000000000000000000000000000000000", // y = 0, of order 4
    "0100000000000000000000000000000000000000000000000000000000000000", // the identity
    "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f", // y = -1, of order 2
    "edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f", // y = p
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff", // y above p
    "26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05", // of order 8
    "c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a", // of order 8
    "0200000000000000000000000000000000000000000000000000000000000000", // y = 2: no x
    "3930000000000000000000000000000000000000000000800000000000000000", // y = 2^191 + 12345
};

TEST(Ed25519, KeysThatCannotSignAreRefusedWithoutHarm)
{
    auto signature = Fixed<64>(Examples[0].signature);
    for (const char* digits : NoSigningKeys) {
        auto key = Fixed<32>(digits);
        EXPECT_FALSE(IsSigningKey(key)) << digits;
        EXPECT_FALSE(VerifiesEd25519(signature, {}, key)) << digits;
    }
}

TEST(Ed25519, KeyOfAShortYThatFillsTheWordsOfThePrimeIsAPoint)
{
    // y = 2^200 + 12345: four 64-bit words, as libgcrypt needs them.
    EXPECT_TRUE(IsSigningKey(Fixed<32>("3930000000000000000000000000000000000000000000000001000000000000")));
}

TEST(Ed25519, DegenerateSignaturesFail)
{
    auto key = Fixed<32>(Examples[0].key);
    for (const char* digits : NoSigningKeys) {
        std::string r(digits);
        for (const std::string& s : {std::string(64, '0'), "01" + std::string(62, '0')}) {
            auto signature = Fixed<64>(r + s);
            EXPECT_FALSE(VerifiesEd25519(signature, {}, key)) << r << s;
        }
    }
}

} // namespace
