#include "platform/BootMoves.h"
#include "platform/RegistryFile.h"
#include "platform/RegistryStore.h"

#include "fuzz/FuzzTarget.h"
#include "fuzz/LineChange.h"
#include "support/TempFolder.h"

#include <cstdlib>

// Reads arbitrary bytes as the machine's registry store, which ventaro-boot reads as root at
// every boot. Beyond the sanitizers, it checks that the store keeps what it did not
// understand: rewritten without a change, in memory and through its file, it is the input
// byte for byte; setting one value replaces that value's own lines or adds lines of its key,
// and leaves every other value as it was; and what the boot carried out is no longer pending.

namespace {

const std::string SessionManager = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const RegistryValue Operations{RegMultiSz, std::string("/a\0/b\0\0", 7)};

// Whether the store takes the two names for one key.
bool SameKey(const std::string& a, const std::string& b)
{
    return RegistryFile::Parse("[" + a + "]\r\n@=\"\"\r\n").Value(b, "").has_value();
}

// The keys the header lines name, as they stand between the brackets.
std::vector<std::string> HeaderKeys(std::string_view text)
{
    std::vector<std::string> keys;
    for (const TextLine& line : SplitLines(text)) {
        std::string_view header = TrimBlanks(line.text);
        if (header.size() > 2 && header.front() == '[' && header.back() == ']' && header[1] != '-')
            keys.emplace_back(header.substr(1, header.size() - 2));
    }
    return keys;
}

std::optional<RegistryValue> ValueInLines(const std::string& key, const std::string& name, const std::string& lines)
{
    return RegistryFile::Parse("[" + key + "]\r\n" + lines).Value(key, name);
}

void CheckSetValue(const RegistryFile& read, std::string_view text, const std::string& key, const std::string& name)
{
    RegistryFile changed = read;
    changed.SetValue(key, name, Operations);
    const std::string after = changed.Text();
    const RegistryFile again = RegistryFile::Parse(after);
    Require(again.Value(key, name) == Operations, "a value set is read back");

    LineChange change = ChangedLines(text, after);
    Require(change.removed.empty() || ValueInLines(key, name, JoinLines(change.removed)) == read.Value(key, name),
            "only the lines of the value set are replaced");
    for (const TextLine& line : change.added) {
        std::vector<std::string> header = HeaderKeys(line.text);
        bool blank = TrimBlanks(line.text).empty();
        bool ofTheKey = header.size() == 1 && SameKey(header.front(), key);
        Require(blank || ofTheKey || ValueInLines(key, name, line.text) == Operations,
                "nothing but the value set, its key and blank lines is added");
    }
    for (const std::string& other : HeaderKeys(text))
        for (const std::string& otherName : read.ValueNames(other))
            if (!SameKey(other, key) || !EqualsIgnoringCase(otherName, name))
                Require(again.Value(other, otherName) == read.Value(other, otherName), "every other value is kept");
}

// The store's folder, named in the environment once: every change of the environment keeps
// its old text allocated, which the fuzzer would take for a leak.
const TempFolder& StoreFolder()
{
    static const TempFolder folder;
    static const bool named = setenv("VENTARO_REGISTRY_DIR", folder.Path().c_str(), 1) == 0;
    Require(named, "the store's folder is named");
    return folder;
}

void CheckStoreFile(std::string_view text)
{
    const TempFolder& folder = StoreFolder();
    folder.Write("HKEY_LOCAL_MACHINE.reg", text);
    Require(ChangeRegistry(RegistryRoot::LocalMachine, [](RegistryFile&) { return true; }), "the store is rewritten");
    Require(folder.Read("HKEY_LOCAL_MACHINE.reg") == text, "the store rewritten without a change is the same bytes");
    Require(RemovePendingFileOperations(ReadPendingFileOperations()), "the operations carried out are removed");
    Require(ReadPendingFileOperations().empty(), "nothing carried out is still pending");
    std::filesystem::remove(folder / "HKEY_LOCAL_MACHINE.reg");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text = InputText(data, size);
    RegistryFile read = RegistryFile::Parse(text);
    Require(read.Text() == text, "the store read and written back is the same bytes");

    std::vector<std::string> keys = HeaderKeys(text);
    std::string key = keys.empty() ? SessionManager : keys.front();
    std::vector<std::string> names = read.ValueNames(key);
    if (!names.empty())
        CheckSetValue(read, text, key, names.front());
    CheckSetValue(read, text, key, "Added");
    CheckSetValue(read, text, "HKEY_LOCAL_MACHINE\\Software\\Ventaro\\Added", "PendingFileRenameOperations");

    CheckStoreFile(text);
    return 0;
}
