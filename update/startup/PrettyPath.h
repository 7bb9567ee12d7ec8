#pragma once

#include <string>
#include <string_view>

// The display form of a path or name: lower case, with the first character and every
// character after a folder separator or a blank in capitals. A text that is empty or ends
// with a separator or a blank comes back unchanged.
std::string PrettyPath(std::string_view text);
