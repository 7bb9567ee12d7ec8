#include "update/source/SignatureCheck.h"

#include "source/KnownSignatures.h"
#include "source/MinisignKeys.h"
#include "update/source/TrustedComment.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

PublicKey KnownKey()
{
    return ParsePublicKey(KnownKeyLine()).key.value();
}

// The signatures minisign made once, checked without minisign at hand.
class KnownFiles : public testing::Test {
protected:
    TempFolder folder;
    fs::path file = folder.Write("index.dat", KnownSignedText);
};

TEST_F(KnownFiles, SignaturesOfBothFormsVerify)
{
    for (const std::string& signature : {KnownLegacySignature(), KnownPreHashedSignature()}) {
        SignatureCheck check = VerifyFileSignature(KnownKey(), file, folder.Write("index.dat.minisig", signature));
        EXPECT_TRUE(check.ok) << check.reason;
    }
}

TEST_F(KnownFiles, LegacySignatureOverAFileTooLargeToHoldIsRefusedUnread)
{
    fs::resize_file(file, MaxLegacySignedFile + 1); // sparse: nothing is written
    SignatureCheck check = VerifyFileSignature(KnownKey(), file, folder.Write("index.dat.minisig", KnownLegacySignature()));
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.reason, "the file is larger than 256 MB, too large for a legacy signature");
}

struct SignatureFault {
    const char* name;
    std::function<void(const TempFolder&)> make; // writes, or not, "index.dat.minisig"
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const SignatureFault& fault)
{
    return out << fault.name;
}

class SignatureFaults : public KnownFiles, public testing::WithParamInterface<SignatureFault> {};

TEST_P(SignatureFaults, AreRefusedWithTheReason)
{
    GetParam().make(folder);
    SignatureCheck check = VerifyFileSignature(KnownKey(), file, folder / "index.dat.minisig");
    EXPECT_FALSE(check.ok);
    EXPECT_THAT(check.reason, HasSubstr(GetParam().reason));
}

std::string Garbage(std::size_t size)
{
    std::mt19937 random(13);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

const SignatureFault SignatureFaultCases[] = {
    {"Missing", [](const TempFolder&) {}, "there is no signature file"},
    {"Folder", [](const TempFolder& folder) { fs::create_directory(folder / "index.dat.minisig"); },
     "the signature file cannot be read"},
    {"Empty", [](const TempFolder& folder) { folder.Write("index.dat.minisig", ""); },
     "the signature file is malformed: line 1 is missing"},
    {"Truncated",
     [](const TempFolder& folder) { folder.Write("index.dat.minisig", KnownPreHashedSignature().substr(0, 150)); },
     "the signature file is malformed: line 2 is 96 characters long, not 100"},
    {"Garbage", [](const TempFolder& folder) { folder.Write("index.dat.minisig", Garbage(300)); },
     "the signature file is malformed"},
    {"LargerThanAnySignature",
     [](const TempFolder& folder) { folder.Write("index.dat.minisig", std::string(MaxSignatureText + 1, 'x')); },
     "the signature file is larger than"},
    {"OverAnotherFile",
     [](const TempFolder& folder) {
         folder.Write("index.dat", "index.dat of the seedz\n");
         folder.Write("index.dat.minisig", KnownPreHashedSignature());
     },
     "the signature does not match the file"},
    {"SignedFileMissing",
     [](const TempFolder& folder) {
         fs::remove(folder / "index.dat");
         folder.Write("index.dat.minisig", KnownPreHashedSignature());
     },
     "the signed file cannot be read"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SignatureFaults, testing::ValuesIn(SignatureFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Minisign : public testing::Test {
protected:
    void SetUp() override
    {
        if (!Keys().Available())
            GTEST_SKIP() << "minisign is not installed, or made no key pair";
    }

    TempFolder folder;
    // Several pieces long, so that hashing goes on across pieces.
    fs::path file = folder.Write("update_new.zip", Garbage(2'500'000));
};

std::string FormName(SignedForm form)
{
    return form == SignedForm::Legacy ? "Legacy" : "PreHashed";
}

class BothForms : public Minisign, public testing::WithParamInterface<SignedForm> {};

TEST_P(BothForms, SignedFilesVerify)
{
    fs::path signature = Keys().Sign("a", file, GetParam());
    ASSERT_EQ(ParseSignature(ReadWholeFile(signature).value_or("")).signature.value().form, GetParam());
    SignatureCheck check = VerifyFileSignature(Keys().Key("a"), file, signature);
    EXPECT_TRUE(check.ok) << check.reason;
}

TEST_P(BothForms, SignaturesWithCrLfLinesVerify)
{
    std::string text = ReadWholeFile(Keys().Sign("a", file, GetParam())).value_or("");
    SignatureCheck check = VerifyFileSignature(Keys().Key("a"), file, folder.Write("update_new.zip.minisig", WithCrLf(text)));
    EXPECT_TRUE(check.ok) << check.reason;
}

INSTANTIATE_TEST_SUITE_P(Forms, BothForms, testing::Values(SignedForm::Legacy, SignedForm::PreHashed),
                         [](const auto& info) { return FormName(info.param); });

// A source as a shop signs it: the list and the package it names, each signed with its
// name, and a package altered on the way.
TEST_F(Minisign, ASignedListAndItsPackageAreChecked)
{
    fs::path list = folder.Write("index.dat", "1|03.02.2025|1-Bonuri.upd|Bon fiscal nou|https://ventaro.example/1|1\r\n");
    fs::path package = folder.Write("1-Bonuri.upd", Garbage(300'000));
    for (const fs::path& file : {list, package}) {
        SignatureCheck check = VerifyFileSignature(Keys().Key("a"), file, Keys().Sign("a", file, SignedForm::PreHashed));
        EXPECT_TRUE(check.ok) << file << ": " << check.reason;
        EXPECT_EQ(ReadTrustedComment(check.trustedComment).file, file.filename().string());
    }
    fs::path signature = Keys().Sign("a", package, SignedForm::PreHashed);
    std::string altered = ReadWholeFile(package).value_or("");
    altered[150'000] ^= 1;
    ReplaceFileAtomically(package, altered);
    SignatureCheck check = VerifyFileSignature(Keys().Key("a"), package, signature);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.reason, "the signature does not match the file");
}

// What a forger or a damaged transfer makes of a signed file. Each gets the file and the
// signature key "a" made, and leaves the signature to check.
struct Tampering {
    const char* name;
    std::function<fs::path(const fs::path& file, const fs::path& signature, SignedForm form)> alter;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const Tampering& tampering)
{
    return out << tampering.name;
}

DetachedSignature SignatureIn(const fs::path& signature)
{
    return ParseSignature(ReadWholeFile(signature).value_or("")).signature.value();
}

fs::path Rewritten(const fs::path& signature, const DetachedSignature& changed)
{
    ReplaceFileAtomically(signature, SignatureText(changed));
    return signature;
}

class Tamperings : public Minisign, public testing::WithParamInterface<std::tuple<Tampering, SignedForm>> {};

TEST_P(Tamperings, AreRefusedWithTheReason)
{
    auto [tampering, form] = GetParam();
    fs::path signature = tampering.alter(file, Keys().Sign("a", file, form), form);
    SignatureCheck check = VerifyFileSignature(Keys().Key("a"), file, signature);
    EXPECT_FALSE(check.ok);
    EXPECT_THAT(check.reason, HasSubstr(tampering.reason));
}

namespace tampering {

fs::path FileChangedByOneByte(const fs::path& file, const fs::path& signature, SignedForm)
{
    std::string bytes = ReadWholeFile(file).value_or("");
    bytes[bytes.size() / 2] ^= 1;
    ReplaceFileAtomically(file, bytes);
    return signature;
}

fs::path TrustedCommentChanged(const fs::path&, const fs::path& signature, SignedForm)
{
    DetachedSignature changed = SignatureIn(signature);
    changed.trustedComment = "timestamp:2 file:update_new.zip";
    return Rewritten(signature, changed);
}

fs::path FormSwitched(const fs::path&, const fs::path& signature, SignedForm form)
{
    DetachedSignature changed = SignatureIn(signature);
    changed.form = form == SignedForm::Legacy ? SignedForm::PreHashed : SignedForm::Legacy;
    return Rewritten(signature, changed);
}

fs::path SignedByAnotherKey(const fs::path& file, const fs::path&, SignedForm form)
{
    return Keys().Sign("b", file, form);
}

fs::path KeyIdForgedToMatch(const fs::path& file, const fs::path& signature, SignedForm form)
{
    DetachedSignature forged = SignatureIn(Keys().Sign("b", file, form));
    forged.keyId = SignatureIn(signature).keyId;
    return Rewritten(signature, forged);
}

fs::path GlobalSignatureOfAnotherKey(const fs::path& file, const fs::path& signature, SignedForm form)
{
    DetachedSignature spliced = SignatureIn(signature);
    spliced.globalSignature = SignatureIn(Keys().Sign("b", file, form)).globalSignature;
    return Rewritten(signature, spliced);
}

} // namespace tampering

const Tampering TamperingList[] = {
    {"FileChangedByOneByte", tampering::FileChangedByOneByte, "the signature does not match the file"},
    {"TrustedCommentChanged", tampering::TrustedCommentChanged,
     "the trusted comment does not match its signature"},
    {"FormSwitched", tampering::FormSwitched, "the signature does not match the file"},
    {"SignedByAnotherKey", tampering::SignedByAnotherKey, "the signature is by key "},
    {"KeyIdForgedToMatch", tampering::KeyIdForgedToMatch, "the signature does not match the file"},
    {"GlobalSignatureOfAnotherKey", tampering::GlobalSignatureOfAnotherKey,
     "the trusted comment does not match its signature"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Tamperings,
                         testing::Combine(testing::ValuesIn(TamperingList),
                                          testing::Values(SignedForm::Legacy, SignedForm::PreHashed)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + FormName(std::get<1>(info.param));
                         });

} // namespace
