/*
 * Checks RegistryEditor on a store kept as a .reg text file in a temporary folder. A key is opened
 * first; reads and writes then go to that key until it is closed, another is opened or an opening
 * fails. The tests look at the editor's answers and at the file itself, including what happens
 * with hostile names, junk, missing rights and several writing processes.
 */
#include "platform/RegistryEditor.h"

#include "support/ChildProcess.h"
#include "support/OrdinaryUser.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

// Spelled in lower case here but in mixed case in the store, so opening this key also tests that
// case is ignored.
constexpr std::string_view RunOnce = "software\\microsoft\\windows\\currentversion\\runonce";
constexpr std::string_view Service = "SYSTEM\\CurrentControlSet\\services\\AeLookupSvc";

class RegistryEditorTest : public testing::Test {
protected:
    // A machine store with a service key and one value of every type.
    void WriteMachineStore()
    {
        // The types run from 0 to 10 without a gap, the dwords being type 4 and plain hex type 3.
        // Type 2a lies beyond them and stands for an unknown one. The empty RunOnce key at the end
        // gives the tests a second key to open.
        folder.Write("HKEY_LOCAL_MACHINE.reg",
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
    }

    // Reads the file directly, so that a test sees what was stored without going through the
    // editor.
    std::string StoreText() const { return folder.Read("HKEY_LOCAL_MACHINE.reg"); }

    // The order of the members matters: the path of the folder goes into the variable, so the
    // folder has to exist first. Destruction runs backwards, which takes the variable back before
    // the folder goes.
    TempFolder folder;
    ScopedVariable store{"VENTARO_REGISTRY_DIR", folder.Path().string()};
    std::vector<std::string> messages;
    // Messages are collected in the fixture instead of being shown, so a test can check that there
    // was one or none.
    RegistryEditor editor{[this](std::string_view text) { messages.emplace_back(text); }};
};

// One read with its expected result. The label only names the test; raw asks for the stored bytes
// instead of their readable form.
struct TypedRead {
    const char* label;
    const char* name;
    bool raw;
    RegistryReading expected;
};

class RegistryReadTest : public RegistryEditorTest, public testing::WithParamInterface<TypedRead> {};

TEST_P(RegistryReadTest, GivesTheTextOfItsType)
{
    WriteMachineStore();
    // Without an open key the reads would give nothing and only the missing-value case would pass.
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, Service));
    EXPECT_EQ(editor.ReadRegistryValue(GetParam().name, GetParam().raw), GetParam().expected);
}

// The dword 4 is stored with its low byte first and shown as two hex digits and a blank for each
// byte: "04 00 00 00 ". The multi-string bytes 61 00 62 00 00 are cut at each of the three NULs,
// which gives four texts: a, b and two empty ones. 2a is 42 in decimal. A missing value gives
// std::monostate, which differs from an empty text.
INSTANTIATE_TEST_SUITE_P(
    Types, RegistryReadTest,
    testing::Values(TypedRead{"DwordAsItsBytes", "Start", false, "04 00 00 00 "},
                    TypedRead{"AnotherDwordOfTheKey", "Other", false, "02 00 00 00 "},
                    TypedRead{"RawDwordByItsNameInOtherCase", "start", true, std::string("\x04\0\0\0", 4)},
                    TypedRead{"NoneIsNotDefined", "None", false, "Not defined value_type=REG_NONE"},
                    TypedRead{"Text", "Text", false, "plain"},
                    TypedRead{"ExpandableText", "Expand", false, "%A%"},
                    TypedRead{"BinaryAsItsBytes", "Binary", false, "0A FF "},
                    TypedRead{"RawBinary", "Binary", true, "\x0a\xff"},
                    TypedRead{"BigEndianDwordAsItIs", "BigEndian", false, std::string("\0\0\0\x04", 4)},
                    TypedRead{"LinkIsNotDefined", "Link", false, "Not defined value_type=REG_LINK"},
                    TypedRead{"MultiStringAsItsTexts", "Multi", false, Texts{"a", "b", "", ""}},
                    TypedRead{"ResourceListIsNotDefined", "Resources", false, "Not defined value_type=REG_RESOURCE_LIST"},
                    TypedRead{"ResourceDescriptorIsNotDefined", "Descriptor", false,
                              "Not defined value_type=REG_FULL_RESOURCE_DESCRIPTOR"},
                    TypedRead{"RequirementsListIsNotDefined", "Requirements", false,
                              "Not defined value_type=REG_RESOURCE_REQUIREMENTS_LIST"},
                    TypedRead{"UnknownTypeGivesItsNumber", "Strange", false, "value_type=42"},
                    TypedRead{"MissingValueGivesNothing", "Missing", false, std::monostate{}}),
    [](const testing::TestParamInfo<TypedRead>& info) { return info.param.label; });

TEST_F(RegistryEditorTest, AFreshStoreOpensTheKeysEverySystemHasAndNoOthers)
{
    EXPECT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    EXPECT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager"));
    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, Service));
    // The failed opening above has left no key open, although two others had been opened before
    // it.
    EXPECT_FALSE(editor.WriteRegistryValue("Start", "4", RegDword));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(editor.ReadRegistryValue("Start", false)));
    EXPECT_FALSE(editor.CloseRegistryKey());
    // Opening and reading never bring the file into being; the keys of a fresh store are known
    // without it.
    EXPECT_FALSE(std::filesystem::exists(folder / "HKEY_LOCAL_MACHINE.reg"));
}

TEST_F(RegistryEditorTest, RootZeroAndUnknownRootsOpenNothing)
{
    EXPECT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot{0}, RunOnce));
    // RunOnce was open until the call with root zero: a failed opening also closes the key before
    // it.
    EXPECT_FALSE(editor.WriteRegistryValue("x", "y", RegSz));
    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot{0x80000004}, ""));
}

TEST_F(RegistryEditorTest, OpeningASecondKeyClosesTheFirst)
{
    WriteMachineStore();
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, Service));
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    // Start exists under the service key only, so finding nothing shows that reads now go to
    // RunOnce.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(editor.ReadRegistryValue("Start", false)));
    EXPECT_TRUE(editor.CloseRegistryKey());
    // Opening the second key did not stack on the first, so one close is enough and another finds
    // nothing to close.
    EXPECT_FALSE(editor.CloseRegistryKey());
}

TEST_F(RegistryEditorTest, ARegistrationCommandIsStoredWithOneNul)
{
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    const std::string command = "RegSvr32.exe /s \"/usr/local/lib/ventaro/grid.ocx\"";
    ASSERT_TRUE(editor.WriteRegistryValue("OrvexUpdateDll1", command, RegSz));

    // In the file the quotes inside the value are escaped with a backslash; bare ones would end
    // the value early.
    EXPECT_NE(StoreText().find("\"OrvexUpdateDll1\"=\"RegSvr32.exe /s \\\"/usr/local/lib/ventaro/grid.ocx\\\"\"\r\n"),
              std::string::npos);
    RegistrySnapshot snapshot = ReadRegistry(RegistryRoot::LocalMachine);
    // The stored data has exactly one NUL at its end, while the editor's reading below comes
    // without it.
    EXPECT_EQ(snapshot.file.Value(KeyPath(RegistryRoot::LocalMachine, RunOnce), "orvexupdatedll1"),
              (RegistryValue{RegSz, command + '\0'}));
    // A second editor has only the store to read from, so this shows that the value was really
    // written there.
    RegistryEditor other;
    ASSERT_TRUE(other.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    EXPECT_EQ(other.ReadRegistryValue("ORVEXUPDATEDLL1", false), RegistryReading(command));
}

TEST_F(RegistryEditorTest, WritesEachTypeItCanAndRefusesTheOthers)
{
    WriteMachineStore();
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, Service));
    EXPECT_TRUE(editor.WriteRegistryValue("start", " 2 ", RegDword));
    // Minus one is accepted for an unsigned dword and stored as its bit pattern, FF FF FF FF.
    EXPECT_TRUE(editor.WriteRegistryValue("Negative", "-1", RegDword));
    EXPECT_FALSE(editor.WriteRegistryValue("NotANumber", "four", RegDword));
    EXPECT_TRUE(editor.WriteRegistryValue("Path", "%SystemRoot%", RegExpandSz));
    // The empty text and the one holding a single NUL are left out, because an empty entry marks
    // the end of such a list and would hide the texts behind it.
    EXPECT_TRUE(editor.WriteRegistryValue("List", "first", RegMultiSz, {"", "second", std::string(1, '\0'), "third"}));
    // The refused text "four" gave no message; only a type that cannot be written gives one.
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(editor.WriteRegistryValue("Bytes", "01", RegBinary));
    EXPECT_EQ(messages, Texts{"Unable to process that Type of data."});

    EXPECT_EQ(editor.ReadRegistryValue("Start", false), RegistryReading("02 00 00 00 "));
    EXPECT_EQ(editor.ReadRegistryValue("Negative", false), RegistryReading("FF FF FF FF "));
    EXPECT_EQ(editor.ReadRegistryValue("Path", false), RegistryReading("%SystemRoot%"));
    // The data is first, second and third with a NUL each, plus a closing NUL. Cut at these four
    // NULs it gives five texts, the last two empty.
    EXPECT_EQ(editor.ReadRegistryValue("List", false), RegistryReading(Texts{"first", "second", "third", "", ""}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(editor.ReadRegistryValue("Bytes", false)));
    // A refused write must not leave an empty or zero value behind.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(editor.ReadRegistryValue("NotANumber", false)));
    EXPECT_EQ(editor.ReadRegistryValue("Other", false), RegistryReading("02 00 00 00 "));
}

TEST_F(RegistryEditorTest, NamesWithQuotesAndLineBreaksStayInTheirValue)
{
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    // Written without escaping, this name would close its quotes, start a new line and open a key
    // of its own in the file.
    const std::string name = "x\"=\"injected\"\n[HKEY_LOCAL_MACHINE\\Evil]\n\"y";
    ASSERT_TRUE(editor.WriteRegistryValue(name, "value\n\"Second\"=\"line\"", RegSz));
    ASSERT_TRUE(editor.WriteRegistryValue("Plain", "p", RegSz));

    // The file is parsed afresh, so the check rests on the stored text and not on what the editor
    // remembers.
    RegistryFile file = RegistryFile::Parse(StoreText());
    std::string key = KeyPath(RegistryRoot::LocalMachine, RunOnce);
    EXPECT_EQ(file.ValueNames(key), (Texts{name, "Plain"}));
    EXPECT_FALSE(file.HasKey("HKEY_LOCAL_MACHINE\\Evil"));
    EXPECT_EQ(editor.ReadRegistryValue(name, false), RegistryReading("value\n\"Second\"=\"line\""));
}

TEST_F(RegistryEditorTest, AJunkStoreOpensNothingAndKeepsItsBytesUntilWritten)
{
    // The literal is split because the E of ELF would otherwise be read as a further hex digit of
    // the escape.
    static constexpr char Bytes[] = "\x7f" "ELF\x02\x01 not a registry at all\n\0\0\xff[broken\n";
    // The size is taken from the array, as the text contains NULs; one is subtracted for the
    // terminator.
    const std::string junk(Bytes, sizeof Bytes - 1);
    folder.Write("HKEY_LOCAL_MACHINE.reg", junk);
    // RunOnce opens in a store without a file, but not here: once a file exists, its content
    // decides.
    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    EXPECT_EQ(StoreText(), junk);

    // The junk ends with a line break, so the added header starts on a line of its own and can be
    // recognised.
    folder.Write("HKEY_LOCAL_MACHINE.reg",
                 junk + "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\n");
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    ASSERT_TRUE(editor.WriteRegistryValue("VentaroUpdate1", "RegSvr32.exe /s \"/a.dll\"", RegSz));
    // Lines that could not be understood are kept in front unchanged when the store is rewritten.
    EXPECT_TRUE(StoreText().starts_with(junk));
    EXPECT_EQ(editor.ReadRegistryValue("VentaroUpdate1", false), RegistryReading("RegSvr32.exe /s \"/a.dll\""));
}

TEST_F(RegistryEditorTest, AStoreThatMayNotBeReadIsAccessDenied)
{
    WriteMachineStore();
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, Service));
    // Other users may pass through the folder but not list it, so a refusal comes from the rights
    // of the file itself.
    chmod(folder.Path().c_str(), 0711);
    chmod((folder / "HKEY_LOCAL_MACHINE.reg").c_str(), 0);
    // Root is not bound by file modes, so the check needs an ordinary user. The switch comes last,
    // after the store has been written, opened and locked away.
    OrdinaryUser user;
    ASSERT_TRUE(user.Ready());
    // The key was opened while the store was readable, so the refusal shows that the read goes
    // back to the file.
    EXPECT_EQ(editor.ReadRegistryValue("Start", false), RegistryReading("Access Denied"));
    EXPECT_FALSE(editor.WriteRegistryValue("Start", "2", RegDword));
}

TEST_F(RegistryEditorTest, AStoreThatCannotBeReadGivesTheError)
{
    WriteMachineStore();
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, Service));
    std::filesystem::remove(folder / "HKEY_LOCAL_MACHINE.reg");
    // A folder in place of the file lets the read fail with EISDIR, an error other than missing
    // rights, and its number has to appear in the text.
    std::filesystem::create_directory(folder / "HKEY_LOCAL_MACHINE.reg");
    EXPECT_EQ(editor.ReadRegistryValue("Start", false),
              RegistryReading("RegQueryValueEx Returned : (" + std::to_string(EISDIR) + ")"));
    EXPECT_FALSE(editor.WriteRegistryValue("Start", "2", RegDword));
}

TEST_F(RegistryEditorTest, WritersInSeveralProcessesLoseNoValue)
{
    // The processes write 3 * 40 = 120 values under names with different prefixes, so none
    // replaces another on purpose. If two of them changed the file from the same old state, one
    // would undo the other's value and the count would fall short.
    constexpr int Writers = 3, ValuesEach = 40;
    std::vector<ChildProcess> writers;
    for (int i = 0; i < Writers; ++i)
        writers.emplace_back(std::vector<std::string>{TEST_PROGRAM, "write-registry", "Writer" + std::to_string(i) + "_",
                                                      std::to_string(ValuesEach)});
    // Waiting begins only after all writers have been started, so that they can run at the same
    // time.
    for (ChildProcess& writer : writers)
        EXPECT_EQ(writer.Wait(std::chrono::seconds(60)).exitCode, 0);
    RegistryFile file = ReadRegistry(RegistryRoot::LocalMachine).file;
    EXPECT_EQ(file.ValueNames(KeyPath(RegistryRoot::LocalMachine, RunOnce)).size(), size_t{Writers * ValuesEach});
    // Only the store itself remains in the folder, with no lock or temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

} // namespace
