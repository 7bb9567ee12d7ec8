#include "update/source/DetachedSignature.h"

#include "source/KnownSignatures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testing::HasSubstr;

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

struct Known {
    const char* name;
    std::string text;
    SignedForm form;
    const char* trustedComment;
};

std::ostream& operator<<(std::ostream& out, const Known& known)
{
    return out << known.name;
}

class KnownSignatures : public testing::TestWithParam<Known> {};

TEST_P(KnownSignatures, ParseToTheirFieldsAndBackToTheirText)
{
    ParsedSignature parsed = ParseSignature(GetParam().text);
    ASSERT_TRUE(parsed.signature) << parsed.reason;
    EXPECT_EQ(parsed.signature->form, GetParam().form);
    EXPECT_EQ(KeyIdText(parsed.signature->keyId), KnownKeyId);
    EXPECT_EQ(parsed.signature->untrustedComment, "signature from minisign secret key");
    EXPECT_EQ(parsed.signature->trustedComment, GetParam().trustedComment);
    EXPECT_EQ(SignatureText(*parsed.signature), GetParam().text);
}

TEST_P(KnownSignatures, CrLfLinesAndNoLastLineEndReadTheSame)
{
    ParsedSignature plain = ParseSignature(GetParam().text);
    ParsedSignature crLf = ParseSignature(WithCrLf(GetParam().text));
    std::string unended = GetParam().text.substr(0, GetParam().text.size() - 1);
    ParsedSignature open = ParseSignature(unended);
    ASSERT_TRUE(crLf.signature) << crLf.reason;
    ASSERT_TRUE(open.signature) << open.reason;
    EXPECT_EQ(crLf.signature, plain.signature);
    EXPECT_EQ(open.signature, plain.signature);
}

INSTANTIATE_TEST_SUITE_P(Forms, KnownSignatures,
                         testing::Values(Known {"Legacy", KnownLegacySignature(), SignedForm::Legacy, "index.dat legacy"},
                                         Known {"PreHashed", KnownPreHashedSignature(), SignedForm::PreHashed,
                                                "index.dat pre-hashed"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Malformed {
    const char* name;
    std::function<std::string(const std::string&)> alter;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const Malformed& malformed)
{
    return out << malformed.name;
}

class MalformedSignatures : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedSignatures, AreRefusedWithTheReason)
{
    ParsedSignature parsed = ParseSignature(GetParam().alter(KnownPreHashedSignature()));
    EXPECT_FALSE(parsed.signature);
    EXPECT_THAT(parsed.reason, HasSubstr(GetParam().reason));
}

std::string FirstLines(const std::string& text, int count)
{
    std::size_t end = 0;
    for (int line = 0; line < count; ++line)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

// Ways a real pre-hashed signature goes wrong. Its line 2 starts "RUS8", line 4 ends "5vHtAg==".
const Malformed MalformedCases[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "line 1 is missing"},
    {"TwoLines", [](const std::string& text) { return FirstLines(text, 2); }, "line 3 is missing"},
    {"NoGlobalSignature", [](const std::string& text) { return FirstLines(text, 3); }, "line 4 is missing"},
    {"NoUntrustedCommentPrefix",
     [](const std::string& text) { return Replaced(text, "untrusted comment: ", "comment: "); },
     "line 1 does not start with \"untrusted comment: \""},
    {"NoTrustedCommentPrefix",
     [](const std::string& text) { return Replaced(text, "trusted comment: index", "index"); },
     "line 3 does not start with \"trusted comment: \""},
    {"SignatureNotBase64", [](const std::string& text) { return Replaced(text, "RUS8", "RU*8"); },
     "line 2 is not base64"},
    {"GlobalSignatureByteAboveAscii", [](const std::string& text) { return Replaced(text, "5vHtAg==", "5vH\xbf" "Ag=="); },
     "line 4 is not base64"},
    {"SignatureOneCharacterShort", [](const std::string& text) { return Replaced(text, "RUS8", "RUS"); },
     "line 2 is 99 characters long, not 100"},
    {"GlobalSignatureOneCharacterLong", [](const std::string& text) { return Replaced(text, "5vHtAg==", "5vHtAgA=="); },
     "line 4 is 89 characters long, not 88"},
    {"GlobalSignatureUnusedBitsSet", [](const std::string& text) { return Replaced(text, "5vHtAg==", "5vHtAh=="); },
     "line 4 is not base64"},
    {"UnknownAlgorithm", [](const std::string& text) { return Replaced(text, "RUS8", "RXS8"); },
     "line 2 names an unknown signature algorithm"},
    {"UntrustedCommentTooLong",
     [](const std::string& text) { return Replaced(text, "signature from", std::string(MaxSignatureLine, 'x')); },
     "line 1 is longer than 8192 characters"},
    {"FifthLine", [](const std::string& text) { return text + "more\n"; }, "more than four lines"},
    {"BlankLineAtTheEnd", [](const std::string& text) { return text + "\n"; }, "more than four lines"},
    {"CarriageReturnInComment",
     [](const std::string& text) { return Replaced(text, "index.dat", "index\r.dat"); }, "line 3 holds a carriage"},
    {"NulInComment",
     [](const std::string& text) { return Replaced(text, "index.dat", std::string("index\0.dat", 10)); },
     "NUL byte"},
    {"CarriageReturnWithoutLineFeedAtTheEnd",
     [](const std::string& text) { return text.substr(0, text.size() - 1) + "\r"; }, "line 4 holds a carriage"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSignatures, testing::ValuesIn(MalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
