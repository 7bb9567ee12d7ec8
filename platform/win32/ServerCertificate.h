#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <memory>
#include <string>

// The certificates of a PEM file that a shop trusts for its own server.
class TrustedCertificates {
public:
    explicit TrustedCertificates(const std::string& file);

    // None could be read: the file is missing or holds no certificate.
    bool Empty() const;
    const std::string& File() const { return file_; }
    HCERTSTORE Store() const { return store_.get(); }

private:
    struct Closer {
        void operator()(HCERTSTORE store) const { CertCloseStore(store, 0); }
    };
    std::string file_;
    std::unique_ptr<void, Closer> store_;
};

// Whether the certificate a server showed, through a handshake that let an unknown authority
// pass, is one to trust for the host: its chain reaches one of the trusted certificates (or
// a root the system trusts), each certificate on the way is valid now, signed right and fit
// for a server, and it names the host. Empty when it is, else why not.
std::string ServerCertificateFault(PCCERT_CONTEXT certificate, const std::wstring& host,
                                   const TrustedCertificates& trusted);
