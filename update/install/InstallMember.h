#pragma once

#include "update/install/Installation.h"
#include "update/install/ZipExtractionClass.h"

#include <string>

// Puts one extracted member (folder/name + "_temp") in its place: components in the system
// folder, only when newer, and registered; everything else in the program folder. An existing
// file is replaced by renaming the new one over it, retried for ten seconds while the old one
// is in use, then left for the next boot. Keeps a rollback copy while the newest published
// update is installed, and replaces no file whose copy could not be kept. May end the program
// when the point-of-sale program could not be put back. A failure to put the file in place,
// or to keep its copy, marks the package as not installed completely.
void InstallMember(Installation& installation, const std::string& folder, const std::string& name,
                   ZipExtractionClass& reader);
