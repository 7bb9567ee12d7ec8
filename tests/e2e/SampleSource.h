#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <optional>
#include <string>

// The three updates the end-to-end tests install, published with mkupdatesource as a shop
// publishes them, into Root() (the web server's root: "CheckInternet.txt" and "VentaroUpdate/"):
//   1-Casa.upd      a new point-of-sale program "Ventaro.exe", receipts data, a report
//   2-Rapoarte.upd  the report again and a new one
//   3-Preturi.upd   the component grid.ocx of the system folder (1.0.0.0 to 1.0.0.2), a price
//                   list of a megabyte that does not compress, new receipts data, the report
// A till that installed them all keeps rollback copies of what the third replaced.
class SampleSource {
public:
    // The programs the updates bring, as the tills' system runs them.
    struct Programs {
        // The bytes of the new "Ventaro.exe".
        std::string pointOfSale;
        // The component at version 1.0.0.2.
        std::filesystem::path component;
    };
    explicit SampleSource(Programs programs) : programs_(std::move(programs)) {}

    struct Choices {
        // The third update's revision, and a word its price list begins with.
        int thirdRevision = 1;
        std::string pricesEdition = "1";
        // An updater to publish (its version read from the program), or none.
        std::filesystem::path updater{};
        // A minisign secret key without a password to sign every file with, or none.
        std::filesystem::path signingKey{};
    };

    // Publishes the updates; Errors() tells why when it returns false.
    bool Publish(const Choices& choices);
    bool Publish() { return Publish(Choices {}); }
    // Makes a minisign key pair without a password, SigningKey() and its public key, and
    // publishes the updates signed with it: the public key as a till's settings give it
    // ("CheiePublica"), or nothing when it could not (Errors() tells why).
    std::optional<std::string> PublishSigned();
    std::filesystem::path SigningKey() const { return work_ / "shop.key"; }

    const std::string& Errors() const { return errors_; }
    std::filesystem::path Root() const { return work_ / "root"; }
    std::filesystem::path Source() const { return Root() / "VentaroUpdate"; }
    std::filesystem::path Work() const { return work_.Path(); }
    // The bytes of the third update's price list as published.
    static std::string Prices(const std::string& edition);

private:
    Programs programs_;
    TempFolder work_;
    std::string errors_;
};
