#include "platform/win32/ServerCertificate.h"

#include "support/StartedServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

// The judgement of a server's certificate that WinHTTP leaves to the updater when a shop
// trusts its own authority, on the certificates that tests/support/test_services.py made.

namespace {

std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CertificateFreer {
    void operator()(PCCERT_CONTEXT certificate) const { CertFreeCertificateContext(certificate); }
};
using Certificate = std::unique_ptr<const CERT_CONTEXT, CertificateFreer>;

Certificate Load(const std::string& name)
{
    std::string pem = Read(StartedServer::File(name));
    DWORD bytes = 0;
    CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr, &bytes,
                         nullptr, nullptr);
    std::string der(bytes, '\0');
    CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                         reinterpret_cast<BYTE*>(der.data()), &bytes, nullptr, nullptr);
    return Certificate(
        CertCreateCertificateContext(X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), bytes));
}

struct JudgementCase {
    const char* name;
    const char* certificate; // the server's
    const wchar_t* host;
    const char* trusted;
    const char* fault; // how the fault begins; empty: trusted
};

void PrintTo(const JudgementCase& judgement, std::ostream* out) { *out << judgement.name; }

class Judgement : public testing::TestWithParam<JudgementCase> {};

TEST_P(Judgement, OnlyAChainToATrustedCertificateForTheHostIsTrusted)
{
    const JudgementCase& expected = GetParam();
    Certificate certificate = Load(expected.certificate);
    ASSERT_TRUE(certificate) << "the test servers' certificates were not made (VENTARO_TEST_SERVICES)";
    TrustedCertificates trusted(StartedServer::File(expected.trusted).string());
    ASSERT_FALSE(trusted.Empty());

    std::string fault = ServerCertificateFault(certificate.get(), expected.host, trusted);

    EXPECT_TRUE(fault.starts_with(expected.fault)) << fault;
    EXPECT_EQ(fault.empty(), !*expected.fault) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Judgement,
    testing::Values(
        JudgementCase {"SignedByTheTrustedAuthority", "localhost.pem", L"localhost", "ca.pem", ""},
        JudgementCase {"HostNamesIgnoreCase", "localhost.pem", L"LocalHost", "ca.pem", ""},
        JudgementCase {"ItselfTrusted", "self-signed.pem", L"localhost", "self-signed.pem", ""},
        JudgementCase {"ServerCertificateTrustedWithoutItsAuthority", "localhost.pem", L"localhost",
                       "localhost.pem", ""},
        JudgementCase {"AnotherAuthority", "localhost.pem", L"localhost", "other-ca.pem",
                       "the server's certificate is not signed by a certificate of"},
        JudgementCase {"SelfSignedNotTrusted", "self-signed.pem", L"localhost", "ca.pem",
                       "the server's certificate is not signed by a certificate of"},
        JudgementCase {"AnotherHost", "elsewhere.pem", L"localhost", "ca.pem",
                       "the server's certificate is for another host than localhost"},
        JudgementCase {"AnAddressIsNotItsName", "localhost.pem", L"127.0.0.1", "ca.pem",
                       "the server's certificate is for another host than 127.0.0.1"},
        JudgementCase {"Expired", "expired.pem", L"localhost", "ca.pem",
                       "the server's certificate has expired or is not valid yet"},
        JudgementCase {"AnAuthorityNamesNoHost", "ca.pem", L"localhost", "ca.pem",
                       "the server's certificate is for another host than localhost"}),
    [](const testing::TestParamInfo<JudgementCase>& info) { return std::string(info.param.name); });

TEST(TrustedCertificates, EveryCertificateOfTheFileIsTrusted)
{
    std::filesystem::path both = std::filesystem::temp_directory_path() / "ventaro-both-authorities.pem";
    std::ofstream(both, std::ios::binary) << Read(StartedServer::File("other-ca.pem"))
                                          << Read(StartedServer::File("ca.pem"));
    TrustedCertificates trusted(both.string());
    Certificate certificate = Load("localhost.pem");
    ASSERT_TRUE(certificate);

    EXPECT_EQ(ServerCertificateFault(certificate.get(), L"localhost", trusted), "");
    std::filesystem::remove(both);
}

TEST(TrustedCertificates, NoneFromAMissingFileOrOneWithoutCertificates)
{
    for (const char* file : {"missing.pem", "ca.key"})
        EXPECT_TRUE(TrustedCertificates(StartedServer::File(file).string()).Empty()) << file;
    EXPECT_FALSE(TrustedCertificates(StartedServer::File("ca.pem").string()).Empty());
}

} // namespace
