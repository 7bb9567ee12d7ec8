#pragma once

#include <string>
#include <string_view>

// The edge between the program's texts, bytes of the system's ANSI code page, and the wide
// texts of the system's W functions. NULs inside a text are converted like any character.

std::wstring WideOfText(std::string_view text);

std::string TextOfWide(std::wstring_view wide);
