#include "update/ui/AccessWord.h"

#include "update/ui/KeyPreview.h"

#include "platform/IniValue.h"
#include "platform/TextLines.h"

std::string AccessWord(const std::filesystem::path& appIni)
{
    std::string word = ReadIniValue("Update", "CuvantAcces", appIni);
    return TrimBlanks(word).empty() ? DefaultAccessWord : word;
}
