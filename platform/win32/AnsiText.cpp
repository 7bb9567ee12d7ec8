#include "platform/AnsiText.h"

#include <windows.h>

char16_t CharacterOfAnsi(char byte)
{
    wchar_t character = 0;
    // Only the lead byte of a double-byte code page has no character of its own.
    if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &character, 1) != 1)
        return u'\uFFFD';
    return static_cast<char16_t>(character);
}
