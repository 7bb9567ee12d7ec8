#pragma once

#include <string>
#include <string_view>

// The program's texts are bytes of the ANSI code page; the system's calls take UTF-16.
// These convert at the edge, as the system's own 8-bit calls do: a character the code page
// lacks becomes "?".

std::wstring WideOfText(std::string_view text);

std::string TextOfWide(std::wstring_view wide);
