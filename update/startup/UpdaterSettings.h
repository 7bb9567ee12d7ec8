#pragma once

#include "update/startup/Updater.h"

#include <filesystem>

// "App.ini" in the program folder.
std::filesystem::path AppIniPath(const Updater& updater);

// When no source is set (blank), writes the point-of-sale program's name, the default source
// and "EroareInternet".
void WriteDefaultSettings(const Updater& updater);

// Reads the source, the point-of-sale program's name, the download settings and the key the
// source is signed with into the state. False when "App.ini" is missing or names no source.
bool ReadSourceSettings(Updater& updater);

// Where a new installation looks for its updates.
inline constexpr std::string_view DefaultUpdateSource = "http://update.ventaro.example/VentaroUpdate";
