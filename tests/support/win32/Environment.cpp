#include "support/Environment.h"

#include <cstdlib>

// An empty value removes the variable: Windows has no empty ones.
void SetVariable(const char* name, const std::optional<std::string>& value)
{
    _putenv_s(name, value ? value->c_str() : "");
}
