#pragma once

#include <string>

// Appends a member name to the " ? "-separated list of the members of a package. The list
// becomes a field of a history record, which a comma or a line end would end and a "|" would
// split, so each of them becomes a blank; an empty name stands as "N/A".
void AppendToUpdateFileList(std::string& list, std::string name);
