#pragma once

#include "update/startup/Updater.h"

#include <filesystem>
#include <string>

// Registers the component. A component whose entry point was called and did not succeed is
// said in the debug list, "Reg Dll Win failed - " + the name + " (" + why + ")"; a file
// without an entry point is no component and says nothing.
void RegisterComponentLogged(Updater& updater, const std::filesystem::path& file, const std::string& name);
