#pragma once

#include <optional>
#include <string>
#include <vector>

// The one command-line text of a Windows process, made from an argument vector so that the
// program reads back exactly those arguments (CommandLineToArgvW, and the C runtime's argv).
// The program's name is read up to its closing quote without any escapes, so it is always
// quoted and may not itself hold a quote: nothing then. The other arguments are quoted when
// they are empty or hold a blank, a tab, a line break or a quote; inside quotes a quote is
// escaped with a backslash, and backslashes are doubled where they come before a quote.
std::optional<std::wstring> CommandLineOf(const std::vector<std::wstring>& arguments);
