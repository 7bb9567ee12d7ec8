#pragma once

#include <optional>
#include <string>

// Sets an environment variable of this process, or removes it when there is no value.
void SetVariable(const char* name, const std::optional<std::string>& value);
