#pragma once

#include <string>

// Whether the program is installed where Debian puts it.
bool Installed(const std::string& program);
