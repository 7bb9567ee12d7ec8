#include "update/source/PublicKey.h"

#include "source/KnownSignatures.h"
#include "update/source/Base64.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;

TEST(PublicKey, ReadsTheLineOfAPublicKeyFile)
{
    std::string line = KnownKeyLine();
    ParsedPublicKey parsed = ParsePublicKey(line);
    ASSERT_TRUE(parsed.key) << parsed.reason;
    EXPECT_EQ(KeyIdText(parsed.key->keyId), KnownKeyId);
    EXPECT_EQ(PublicKeyText(*parsed.key) + "\n", line);
}

TEST(PublicKey, BlanksAroundTheLineAreIgnored)
{
    std::string line = KnownKeyLine();
    ParsedPublicKey plain = ParsePublicKey(line);
    ParsedPublicKey padded = ParsePublicKey(" \t" + line.substr(0, line.size() - 1) + " \r\n");
    ASSERT_TRUE(padded.key) << padded.reason;
    EXPECT_EQ(padded.key, plain.key);
}

struct Malformed {
    const char* name;
    std::string text;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const Malformed& malformed)
{
    return out << malformed.name;
}

class MalformedKeys : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedKeys, AreRefusedWithTheReason)
{
    ParsedPublicKey parsed = ParsePublicKey(GetParam().text);
    EXPECT_FALSE(parsed.key);
    EXPECT_THAT(parsed.reason, HasSubstr(GetParam().reason));
}

// The line of a key of the algorithm "Ed" whose point is the given one, in hex.
std::string KeyLineOfPoint(std::string_view point)
{
    std::vector<unsigned char> bytes = {'E', 'd', 1, 2, 3, 4, 5, 6, 7, 8};
    for (std::size_t at = 0; at < point.size(); at += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(point.substr(at, 2)), nullptr, 16)));
    return EncodeBase64(bytes);
}

// Ways the one good line goes wrong, each changing the least.
std::vector<Malformed> MalformedCases()
{
    std::string line = KnownKeyLine().substr(0, 56);
    auto replaced = [&](std::size_t at, char with) { return line.substr(0, at) + with + line.substr(at + 1); };
    return {
        {"Empty", "", "the key is empty"},
        {"OnlyBlanks", " \t\r\n", "the key is empty"},
        {"CharacterOutsideBase64", replaced(20, '!'), "the key is not base64"},
        {"ByteAboveAscii", replaced(20, '\xbf'), "the key is not base64"},
        {"BlankInside", replaced(20, ' '), "the key is not base64"},
        {"PaddingWhereNoneBelongs", replaced(55, '='), "the key is not base64"},
        {"OneCharacterShort", line.substr(0, 55), "the key is 55 characters long, not 56"},
        {"OneCharacterLong", line + "A", "the key is 57 characters long, not 56"},
        {"WholePublicKeyFile", "untrusted comment: minisign public key\n" + line + "\n", "characters long"},
        {"SignatureInsteadOfKey", KnownPreHashedSignature(), "characters long"},
        // "RUS" is the start of the same bytes under the algorithm name "ED".
        {"WrongAlgorithm", "RUS" + line.substr(3), "the key is not an Ed25519 key"},
        // Points that sign nothing: libgcrypt would end the program on the first.
        {"TheIdentity", KeyLineOfPoint("0100000000000000000000000000000000000000000000000000000000000000"),
         "the key is not a point of the curve that can sign"},
        {"OfSmallOrder", KeyLineOfPoint("26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05"),
         "the key is not a point of the curve that can sign"},
        {"NoPoint", KeyLineOfPoint("0200000000000000000000000000000000000000000000000000000000000000"),
         "the key is not a point of the curve that can sign"},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedKeys, testing::ValuesIn(MalformedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
