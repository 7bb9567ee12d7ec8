#include "RegistryFixture.h"

#include "platform/RegistryStore.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

struct RegistryFixture::Place {
    TempFolder folder;
    ScopedVariable store{"VENTARO_REGISTRY_DIR", folder.Path().string()};
};

RegistryFixture::RegistryFixture() : place_(std::make_unique<Place>()) {}

RegistryFixture::~RegistryFixture() = default;

std::string RegistryFixture::WriteServiceKey()
{
    place_->folder.Write("HKEY_LOCAL_MACHINE.reg",
                         "REGEDIT4\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\services\\AeLookupSvc]\r\n"
                         "\"Start\"=dword:00000004\r\n"
                         "\"Other\"=dword:00000002\r\n"
                         "\"None\"=hex(0):01\r\n"
                         "\"Text\"=\"plain\"\r\n"
                         "\"Expand\"=hex(2):25,41,25,00\r\n"
                         "\"Binary\"=hex:0a,ff\r\n"
                         "\"BigEndian\"=hex(5):00,00,00,04\r\n"
                         "\"Link\"=hex(6):00\r\n"
                         "\"Multi\"=hex(7):61,00,62,00,00\r\n"
                         "\"Resources\"=hex(8):00\r\n"
                         "\"Descriptor\"=hex(9):00\r\n"
                         "\"Requirements\"=hex(a):00\r\n"
                         "\"Strange\"=hex(2a):00\r\n"
                         "\r\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\r\n");
    return "SYSTEM\\CurrentControlSet\\services\\AeLookupSvc";
}

std::string RegistryFixture::EmptyKey() const
{
    // A fresh store has it.
    return "software\\microsoft\\windows\\currentversion\\runonce";
}

std::string RegistryFixture::MissingKey() const
{
    return "SYSTEM\\CurrentControlSet\\services\\NoSuchService";
}

std::optional<RegistryValue> RegistryFixture::Stored(std::string_view subkey, std::string_view name) const
{
    return ReadRegistry(RegistryRoot::LocalMachine).file.Value(KeyPath(RegistryRoot::LocalMachine, subkey), name);
}
