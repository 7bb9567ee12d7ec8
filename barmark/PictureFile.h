#pragma once

#include <filesystem>
#include <string_view>

// Puts a finished picture in place under its name: written beside it under a name of its
// own and renamed over it, so that neither a reader nor another writer of the same name
// ever meets half a picture. An existing file keeps its permission bits. Not flushed to
// the disk: a picture is made to be printed at once and is drawn again when lost.
// False, with nothing left behind, when it cannot be written.
bool WritePictureFile(const std::filesystem::path& file, std::string_view bytes);
