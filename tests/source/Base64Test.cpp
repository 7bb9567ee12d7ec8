#include "update/source/Base64.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<unsigned char> BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(Base64, TextsOfEveryLengthReadBack)
{
    const std::vector<std::pair<std::string_view, std::string_view>> known = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}, {std::string_view("\x00\x10\x83", 3), "ABCD"}};
    for (const auto& [bytes, text] : known) {
        std::vector<unsigned char> plain = BytesOf(bytes);
        EXPECT_EQ(EncodeBase64(plain), text);
        std::vector<unsigned char> decoded(plain.size());
        EXPECT_EQ(DecodeBase64(text, decoded), std::nullopt) << text;
        EXPECT_EQ(decoded, plain) << text;
    }
}

TEST(Base64, OnlyTheOneTextOfTheBytesIsTaken)
{
    std::vector<unsigned char> two(2);
    std::vector<unsigned char> one(1);
    std::vector<unsigned char> three(3);
    EXPECT_EQ(DecodeBase64("Zm8", two), "is 3 characters long, not 4");
    EXPECT_EQ(DecodeBase64("Zm8==", two), "is 5 characters long, not 4");
    for (std::string_view text : {"Zm9=", "Zm8\x80", "Zm 8", "Z=8=", "Zm8-"})
        EXPECT_EQ(DecodeBase64(text, two), "is not base64") << text;
    // Bits past the last byte must be zero.
    EXPECT_EQ(DecodeBase64("Zh==", one), "is not base64");
    EXPECT_EQ(DecodeBase64("Zg==", one), std::nullopt);
    // Padding only where bytes end.
    EXPECT_EQ(DecodeBase64("Zm8=", three), "is not base64");
    EXPECT_EQ(DecodeBase64("Zm==", two), "is not base64");
}

} // namespace
