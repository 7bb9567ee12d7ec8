#pragma once

#include <string>
#include <string_view>

// Texts of the program are bytes of the system's ANSI code page; the system's W functions
// take UTF-16. These convert at that edge.

std::wstring WideOfText(std::string_view text);

std::string TextOfWide(std::wstring_view wide);
