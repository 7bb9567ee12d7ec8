#include "platform/RegistryEditor.h"
#include "platform/RegistryStore.h"

#include "RegistryFixture.h"
#include "support/ChildProcess.h"
#include "support/OrdinaryUser.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

constexpr std::string_view RunOnce = "software\\microsoft\\windows\\currentversion\\runonce";
constexpr std::string_view Service = "SYSTEM\\CurrentControlSet\\services\\AeLookupSvc";

class RegistryEditorStoreTest : public testing::Test {
protected:
    std::filesystem::path StoreFile() const { return RegistryFolder() / "HKEY_LOCAL_MACHINE.reg"; }
    void WriteStore(std::string_view bytes) const { std::ofstream(StoreFile(), std::ios::binary) << bytes; }
    std::string StoreText() const
    {
        std::ifstream in(StoreFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    RegistryFixture registry;
    std::vector<std::string> messages;
    RegistryEditor editor{[this](std::string_view text) { messages.emplace_back(text); }};
};

TEST_F(RegistryEditorStoreTest, AFreshStoreOpensTheKeysEverySystemHasAndNoOthers)
{
    EXPECT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    EXPECT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager"));
    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, Service));
    EXPECT_FALSE(editor.WriteRegistryValue("Start", "4", RegDword));
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));
}

TEST_F(RegistryEditorStoreTest, ARegistrationCommandIsOneQuotedLineOfTheStore)
{
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    ASSERT_TRUE(editor.WriteRegistryValue("OrvexUpdateDll1", "RegSvr32.exe /s \"/usr/local/lib/ventaro/grid.ocx\"", RegSz));
    EXPECT_NE(StoreText().find("\"OrvexUpdateDll1\"=\"RegSvr32.exe /s \\\"/usr/local/lib/ventaro/grid.ocx\\\"\"\r\n"),
              std::string::npos);
}

TEST_F(RegistryEditorStoreTest, NamesWithQuotesAndLineBreaksStayInTheirValue)
{
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    const std::string name = "x\"=\"injected\"\n[HKEY_LOCAL_MACHINE\\Evil]\n\"y";
    ASSERT_TRUE(editor.WriteRegistryValue(name, "value\n\"Second\"=\"line\"", RegSz));
    ASSERT_TRUE(editor.WriteRegistryValue("Plain", "p", RegSz));

    RegistryFile file = RegistryFile::Parse(StoreText());
    std::string key = KeyPath(RegistryRoot::LocalMachine, RunOnce);
    EXPECT_EQ(file.ValueNames(key), (Texts{name, "Plain"}));
    EXPECT_FALSE(file.HasKey("HKEY_LOCAL_MACHINE\\Evil"));
    EXPECT_EQ(editor.ReadRegistryValue(name, false), RegistryReading("value\n\"Second\"=\"line\""));
}

TEST_F(RegistryEditorStoreTest, AJunkStoreOpensNothingAndKeepsItsBytesUntilWritten)
{
    static constexpr char Bytes[] = "\x7f" "ELF\x02\x01 not a registry at all\n\0\0\xff[broken\n";
    const std::string junk(Bytes, sizeof Bytes - 1);
    WriteStore( junk);
    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    EXPECT_EQ(StoreText(), junk);

    WriteStore(
                 junk + "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\n");
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, RunOnce));
    ASSERT_TRUE(editor.WriteRegistryValue("VentaroUpdate1", "RegSvr32.exe /s \"/a.dll\"", RegSz));
    EXPECT_TRUE(StoreText().starts_with(junk));
    EXPECT_EQ(editor.ReadRegistryValue("VentaroUpdate1", false), RegistryReading("RegSvr32.exe /s \"/a.dll\""));
}

TEST_F(RegistryEditorStoreTest, AStoreThatMayNotBeReadIsAccessDenied)
{
    registry.WriteServiceKey();
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, Service));
    chmod(RegistryFolder().c_str(), 0711);
    chmod((StoreFile()).c_str(), 0);
    OrdinaryUser user;
    ASSERT_TRUE(user.Ready());
    EXPECT_EQ(editor.ReadRegistryValue("Start", false), RegistryReading("Access Denied"));
    EXPECT_FALSE(editor.WriteRegistryValue("Start", "2", RegDword));
}

TEST_F(RegistryEditorStoreTest, AStoreThatCannotBeReadGivesTheError)
{
    registry.WriteServiceKey();
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, Service));
    std::filesystem::remove(StoreFile());
    std::filesystem::create_directory(StoreFile());
    EXPECT_EQ(editor.ReadRegistryValue("Start", false),
              RegistryReading("RegQueryValueEx Returned : (" + std::to_string(EISDIR) + ")"));
    EXPECT_FALSE(editor.WriteRegistryValue("Start", "2", RegDword));
}

TEST_F(RegistryEditorStoreTest, WritersInSeveralProcessesLoseNoValue)
{
    constexpr int Writers = 3, ValuesEach = 40;
    std::vector<ChildProcess> writers;
    for (int i = 0; i < Writers; ++i)
        writers.emplace_back(std::vector<std::string>{TEST_PROGRAM, "write-registry", "Writer" + std::to_string(i) + "_",
                                                      std::to_string(ValuesEach)});
    for (ChildProcess& writer : writers)
        EXPECT_EQ(writer.Wait(std::chrono::seconds(60)).exitCode, 0);
    RegistryFile file = ReadRegistry(RegistryRoot::LocalMachine).file;
    EXPECT_EQ(file.ValueNames(KeyPath(RegistryRoot::LocalMachine, RunOnce)).size(), size_t{Writers * ValuesEach});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(RegistryFolder()), std::filesystem::directory_iterator()), 1);
}

} // namespace
