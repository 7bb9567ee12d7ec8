#pragma once

#include <string>
#include <string_view>

// The Win32 files call the wide functions and convert the program's texts, bytes of the
// system's ANSI code page, at their edge.

std::wstring WideOfAnsi(std::string_view text);

// Characters the code page has no byte for come out as the system's default character.
std::string AnsiOfWide(std::wstring_view text);
