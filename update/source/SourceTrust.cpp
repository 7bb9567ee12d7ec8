#include "update/source/SourceTrust.h"

#include "platform/IniValue.h"
#include "platform/TextLines.h"

SourceTrust ReadSourceTrust(const std::filesystem::path& iniFile)
{
    std::string text = ReadIniValue("Update", "CheiePublica", iniFile);
    if (TrimBlanks(text).empty())
        return {};
    ParsedPublicKey parsed = ParsePublicKey(text);
    if (!parsed.key)
        return {SourceTrust::Mode::NothingTrusted, {}, parsed.reason};
    return {SourceTrust::Mode::Signed, *parsed.key, ""};
}
