#pragma once

#include <string>

// Appends a member name to the " ? "-separated list of the members of a package. The list is
// written where a comma ends an item, so commas become blanks; an empty name stands as "N/A".
void AppendToUpdateFileList(std::string& list, std::string name);
