#include "platform/RegistryKey.h"

#include "platform/RegistryStore.h"

#include <cerrno>

namespace {

// A key of the store: each look reads the root's file as it is then, each change rewrites it.
class StoreKey : public RegistryKey {
public:
    StoreKey(RegistryRoot root, std::string path) : root_(root), path_(std::move(path)) {}

    RegistryLookup Look(std::string_view name) const override
    {
        RegistrySnapshot snapshot = ReadRegistry(root_);
        if (snapshot.error == EACCES || snapshot.error == EPERM)
            return {RegistryLookup::Outcome::Denied};
        if (snapshot.error != 0)
            return {RegistryLookup::Outcome::Failed, {}, snapshot.error};
        std::optional<RegistryValue> value = snapshot.file.Value(path_, name);
        if (!value)
            return {RegistryLookup::Outcome::Missing};
        return {RegistryLookup::Outcome::Found, *value};
    }

    bool Set(std::string_view name, const RegistryValue& value) override
    {
        return ChangeRegistry(root_, [&](RegistryFile& file) {
            if (!file.HasKey(path_))
                return false;
            file.SetValue(path_, name, value);
            return true;
        });
    }

    bool Close() override { return true; }

private:
    RegistryRoot root_;
    std::string path_;
};

} // namespace

std::unique_ptr<RegistryKey> RegistryKey::Open(RegistryRoot root, std::string_view subkey)
{
    std::string path = KeyPath(root, subkey);
    RegistrySnapshot snapshot = ReadRegistry(root);
    if (snapshot.error != 0 || !snapshot.file.HasKey(path))
        return nullptr;
    return std::make_unique<StoreKey>(root, std::move(path));
}
