#include "platform/win32/ServerCertificate.h"

#include "platform/win32/WideText.h"

#include <winhttp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

namespace {

struct ChainFreer {
    void operator()(PCCERT_CHAIN_CONTEXT chain) const { CertFreeCertificateChain(chain); }
};
using Chain = std::unique_ptr<const CERT_CHAIN_CONTEXT, ChainFreer>;

void AddPemCertificates(HCERTSTORE store, const std::string& text)
{
    constexpr std::string_view Begin = "-----BEGIN CERTIFICATE-----";
    constexpr std::string_view End = "-----END CERTIFICATE-----";
    for (std::size_t at = text.find(Begin); at != std::string::npos; at = text.find(Begin, at)) {
        std::size_t end = text.find(End, at);
        if (end == std::string::npos)
            return;
        end += End.size();
        DWORD bytes = 0;
        const char* pem = text.data() + at;
        auto length = static_cast<DWORD>(end - at);
        if (CryptStringToBinaryA(pem, length, CRYPT_STRING_BASE64HEADER, nullptr, &bytes, nullptr, nullptr)) {
            std::string der(bytes, '\0');
            if (CryptStringToBinaryA(pem, length, CRYPT_STRING_BASE64HEADER, reinterpret_cast<BYTE*>(der.data()),
                                     &bytes, nullptr, nullptr))
                CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                                 bytes, CERT_STORE_ADD_ALWAYS, nullptr);
        }
        at = end;
    }
}

bool Holds(HCERTSTORE store, PCCERT_CONTEXT certificate)
{
    PCCERT_CONTEXT found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, certificate,
                                                      nullptr);
    CertFreeCertificateContext(found);
    return found != nullptr;
}

// Whether one certificate of the chain is one of the store's.
bool ReachesOneOf(PCCERT_CHAIN_CONTEXT chain, HCERTSTORE store)
{
    const CERT_SIMPLE_CHAIN* simple = chain->rgpChain[chain->cChain - 1];
    for (DWORD element = 0; element < simple->cElement; ++element)
        if (Holds(store, simple->rgpElement[element]->pCertContext))
            return true;
    return false;
}

// A chain that the system does not end in a root it trusts is still sound when nothing else
// is wrong with it.
constexpr DWORD UnknownAuthority = CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN;

std::string ChainFault(DWORD errors)
{
    if (errors & (CERT_TRUST_IS_NOT_TIME_VALID | CERT_TRUST_CTL_IS_NOT_TIME_VALID))
        return "the server's certificate has expired or is not valid yet";
    if (errors & CERT_TRUST_IS_REVOKED)
        return "the server's certificate was revoked";
    if (errors & CERT_TRUST_IS_NOT_VALID_FOR_USAGE)
        return "the server's certificate is not one for a server";
    if (errors & CERT_TRUST_IS_NOT_SIGNATURE_VALID)
        return "the server's certificate chain has a bad signature";
    return "the server's certificate chain is not valid";
}

} // namespace

TrustedCertificates::TrustedCertificates(const std::string& file)
    : file_(file), store_(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr))
{
    std::ifstream in(std::filesystem::path(WideOfText(file)), std::ios::binary);
    if (store_)
        AddPemCertificates(store_.get(), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

bool TrustedCertificates::Empty() const
{
    if (!store_)
        return true;
    PCCERT_CONTEXT first = CertEnumCertificatesInStore(store_.get(), nullptr);
    CertFreeCertificateContext(first);
    return first == nullptr;
}

std::string ServerCertificateFault(PCCERT_CONTEXT certificate, const std::wstring& host,
                                   const TrustedCertificates& trusted)
{
    // The trusted certificates also serve as the links between the server's and them.
    LPSTR serverUse = const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH);
    CERT_CHAIN_PARA parameters {};
    parameters.cbSize = sizeof parameters;
    parameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    parameters.RequestedUsage.Usage.cUsageIdentifier = 1;
    parameters.RequestedUsage.Usage.rgpszUsageIdentifier = &serverUse;
    PCCERT_CHAIN_CONTEXT built = nullptr;
    if (!CertGetCertificateChain(nullptr, certificate, nullptr, trusted.Store(), &parameters, 0, nullptr, &built))
        return "the server's certificate chain could not be built";
    Chain chain(built);

    DWORD errors = chain->TrustStatus.dwErrorStatus;
    if (errors & ~UnknownAuthority)
        return ChainFault(errors);
    if (errors != CERT_TRUST_NO_ERROR && !ReachesOneOf(chain.get(), trusted.Store()))
        return "the server's certificate is not signed by a certificate of " + trusted.File();

    // The chain is judged above; the policy judges the name.
    HTTPSPolicyCallbackData server {};
    server.cbStruct = sizeof server;
    server.dwAuthType = AUTHTYPE_SERVER;
    server.fdwChecks = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    server.pwszServerName = const_cast<wchar_t*>(host.c_str());
    CERT_CHAIN_POLICY_PARA policy {};
    policy.cbSize = sizeof policy;
    policy.dwFlags = CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG;
    policy.pvExtraPolicyPara = &server;
    CERT_CHAIN_POLICY_STATUS status {};
    status.cbSize = sizeof status;
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.get(), &policy, &status))
        return "the server's certificate could not be checked";
    if (status.dwError == static_cast<DWORD>(CERT_E_CN_NO_MATCH))
        return "the server's certificate is for another host than " + TextOfWide(host);
    if (status.dwError != 0)
        return "the server's certificate is not trusted (policy error " + std::to_string(status.dwError) + ")";
    return {};
}
