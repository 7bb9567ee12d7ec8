#include "platform/RegistryEditor.h"

#include "platform/TextLines.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

std::string HexText(std::string_view bytes)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : bytes)
        text += {Digits[byte >> 4], Digits[byte & 0xF], ' '};
    return text;
}

std::vector<std::string> SplitAtNul(std::string_view data)
{
    std::vector<std::string> parts;
    for (;;) {
        size_t nul = data.find('\0');
        parts.emplace_back(data.substr(0, nul));
        if (nul == std::string_view::npos)
            return parts;
        data.remove_prefix(nul + 1);
    }
}

std::string_view TypeName(std::uint32_t type)
{
    switch (type) {
    case RegNone:
        return "REG_NONE";
    case RegLink:
        return "REG_LINK";
    case RegResourceList:
        return "REG_RESOURCE_LIST";
    case RegFullResourceDescriptor:
        return "REG_FULL_RESOURCE_DESCRIPTOR";
    case RegResourceRequirementsList:
        return "REG_RESOURCE_REQUIREMENTS_LIST";
    default:
        return "";
    }
}

RegistryReading Reading(const RegistryValue& value, bool raw)
{
    switch (value.type) {
    case RegSz:
    case RegExpandSz:
        return value.data.empty() ? value.data : value.data.substr(0, value.data.size() - 1);
    case RegBinary:
    case RegDword:
        return raw ? value.data : HexText(value.data);
    case RegDwordBigEndian:
        return value.data;
    case RegMultiSz:
        return SplitAtNul(value.data);
    default:
        if (std::string_view name = TypeName(value.type); !name.empty())
            return "Not defined value_type=" + std::string(name);
        return "value_type=" + std::to_string(value.type);
    }
}

// A decimal number, negative ones in two's complement as a 32-bit number would hold them.
std::optional<std::string> DwordBytes(std::string_view text)
{
    text = TrimBlanks(text);
    long long number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < INT32_MIN
        || number > UINT32_MAX)
        return std::nullopt;
    auto bits = static_cast<std::uint32_t>(number);
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((bits >> shift) & 0xFF);
    return bytes;
}

} // namespace

RegistryEditor::RegistryEditor(std::function<void(std::string_view)> showMessage)
    : showMessage_(std::move(showMessage))
{
    if (!showMessage_)
        showMessage_ = [](std::string_view text) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        };
}

bool RegistryEditor::OpenRegistryKey(RegistryRoot root, std::string_view subkey)
{
    if (key_)
        CloseRegistryKey();
    if (RootKeyName(root).empty())
        return false;
    key_ = RegistryKey::Open(root, subkey);
    return key_ != nullptr;
}

RegistryReading RegistryEditor::ReadRegistryValue(std::string_view name, bool raw) const
{
    if (!key_)
        return {};
    RegistryLookup lookup = key_->Look(name);
    switch (lookup.outcome) {
    case RegistryLookup::Outcome::Missing:
        return {};
    case RegistryLookup::Outcome::Denied:
        return "Access Denied";
    case RegistryLookup::Outcome::Failed:
        return "RegQueryValueEx Returned : (" + std::to_string(lookup.error) + ")";
    case RegistryLookup::Outcome::Found:
        break;
    }
    return Reading(lookup.value, raw);
}

bool RegistryEditor::WriteRegistryValue(std::string_view name, std::string_view value, std::uint32_t type,
                                        const std::vector<std::string>& furtherTexts)
{
    if (!key_)
        return false;
    RegistryValue stored{type, {}};
    if (type == RegSz || type == RegExpandSz) {
        stored.data = std::string(value) + '\0';
    } else if (type == RegDword) {
        std::optional<std::string> bytes = DwordBytes(value);
        if (!bytes)
            return false;
        stored.data = *bytes;
    } else if (type == RegMultiSz) {
        stored.data = std::string(value) + '\0';
        for (const std::string& text : furtherTexts)
            if (!text.empty() && text != std::string_view("\0", 1))
                stored.data += text + '\0';
        stored.data += '\0';
    } else {
        showMessage_("Unable to process that Type of data.");
        return false;
    }
    return key_->Set(name, stored);
}

bool RegistryEditor::CloseRegistryKey()
{
    if (!key_)
        return false;
    bool closed = key_->Close();
    key_.reset();
    return closed;
}
