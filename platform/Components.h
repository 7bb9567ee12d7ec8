#pragma once

#include <filesystem>

// Components are shared libraries that register themselves through an exported
// "DllRegisterServer" taking no arguments.

// Loads the library and calls its "DllRegisterServer" (its result is not looked at).
// 1 when the entry point was found and called; 0 for a file that is no loadable library
// or lacks the entry point.
int RegisterComponent(const std::filesystem::path& file);

// Whether an extracted file belongs in the system folder, judged on the whole path in
// lower case without "msvcr80.dll", "msvcp80.dll" and "msvcm80.dll": a path holding
// ".dll" when the file registers (which loads it and calls its entry point), else a path
// holding ".ocx".
bool IsSystemComponent(const std::filesystem::path& file);
