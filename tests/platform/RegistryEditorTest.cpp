#include "platform/RegistryEditor.h"

#include "RegistryFixture.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

class RegistryEditorTest : public testing::Test {
protected:
    RegistryFixture registry;
    std::vector<std::string> messages;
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
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, registry.WriteServiceKey()));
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

TEST_F(RegistryEditorTest, AMissingKeyOpensNothing)
{
    EXPECT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, registry.EmptyKey()));
    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, registry.MissingKey()));
    EXPECT_FALSE(editor.WriteRegistryValue("Start", "4", RegDword));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(editor.ReadRegistryValue("Start", false)));
    EXPECT_FALSE(editor.CloseRegistryKey());
    EXPECT_FALSE(registry.Stored(registry.MissingKey(), "Start"));
}

TEST_F(RegistryEditorTest, RootZeroAndUnknownRootsOpenNothing)
{
    EXPECT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, registry.EmptyKey()));
    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot{0}, registry.EmptyKey()));
    EXPECT_FALSE(editor.WriteRegistryValue("x", "y", RegSz));
    EXPECT_FALSE(editor.OpenRegistryKey(RegistryRoot{0x80000004}, ""));
}

TEST_F(RegistryEditorTest, OpeningASecondKeyClosesTheFirst)
{
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, registry.WriteServiceKey()));
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, registry.EmptyKey()));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(editor.ReadRegistryValue("Start", false)));
    EXPECT_TRUE(editor.CloseRegistryKey());
    EXPECT_FALSE(editor.CloseRegistryKey());
}

TEST_F(RegistryEditorTest, ARegistrationCommandIsStoredWithOneNul)
{
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, registry.EmptyKey()));
    const std::string command = "RegSvr32.exe /s \"C:\\Windows\\system32\\grid.ocx\"";
    ASSERT_TRUE(editor.WriteRegistryValue("OrvexUpdateDll1", command, RegSz));

    EXPECT_EQ(registry.Stored(registry.EmptyKey(), "orvexupdatedll1"), (RegistryValue{RegSz, command + '\0'}));
    RegistryEditor other;
    ASSERT_TRUE(other.OpenRegistryKey(RegistryRoot::LocalMachine, registry.EmptyKey()));
    EXPECT_EQ(other.ReadRegistryValue("ORVEXUPDATEDLL1", false), RegistryReading(command));
}

TEST_F(RegistryEditorTest, WritesEachTypeItCanAndRefusesTheOthers)
{
    const std::string service = registry.WriteServiceKey();
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, service));
    EXPECT_TRUE(editor.WriteRegistryValue("start", " 2 ", RegDword));
    EXPECT_TRUE(editor.WriteRegistryValue("Negative", "-1", RegDword));
    EXPECT_FALSE(editor.WriteRegistryValue("NotANumber", "four", RegDword));
    EXPECT_TRUE(editor.WriteRegistryValue("Path", "%SystemRoot%", RegExpandSz));
    EXPECT_TRUE(editor.WriteRegistryValue("List", "first", RegMultiSz, {"", "second", std::string(1, '\0'), "third"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(editor.WriteRegistryValue("Bytes", "01", RegBinary));
    EXPECT_EQ(messages, Texts{"Unable to process that Type of data."});

    EXPECT_EQ(editor.ReadRegistryValue("Start", false), RegistryReading("02 00 00 00 "));
    EXPECT_EQ(editor.ReadRegistryValue("Negative", false), RegistryReading("FF FF FF FF "));
    EXPECT_EQ(editor.ReadRegistryValue("Path", false), RegistryReading("%SystemRoot%"));
    EXPECT_EQ(editor.ReadRegistryValue("List", false), RegistryReading(Texts{"first", "second", "third", "", ""}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(editor.ReadRegistryValue("Bytes", false)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(editor.ReadRegistryValue("NotANumber", false)));
    EXPECT_EQ(editor.ReadRegistryValue("Other", false), RegistryReading("02 00 00 00 "));

    // The bytes as the registry keeps them.
    using namespace std::string_literals;
    EXPECT_EQ(registry.Stored(service, "Start"), (RegistryValue{RegDword, "\x02\0\0\0"s}));
    EXPECT_EQ(registry.Stored(service, "Negative"), (RegistryValue{RegDword, "\xff\xff\xff\xff"s}));
    EXPECT_EQ(registry.Stored(service, "Path"), (RegistryValue{RegExpandSz, "%SystemRoot%\0"s}));
    EXPECT_EQ(registry.Stored(service, "List"), (RegistryValue{RegMultiSz, "first\0second\0third\0\0"s}));
}

TEST_F(RegistryEditorTest, TextsOutsideAsciiKeepTheirBytes)
{
    // "Cafe" with an e acute, and a section sign: the same byte in every Western code page.
    const std::string text = "Caf\xe9 \xa7";
    ASSERT_TRUE(editor.OpenRegistryKey(RegistryRoot::LocalMachine, registry.EmptyKey()));
    ASSERT_TRUE(editor.WriteRegistryValue("Caf\xe9", text, RegSz));
    EXPECT_EQ(editor.ReadRegistryValue("CAF\xe9", false), RegistryReading(text));
    EXPECT_EQ(registry.Stored(registry.EmptyKey(), "Caf\xe9"), (RegistryValue{RegSz, text + '\0'}));
}

} // namespace
