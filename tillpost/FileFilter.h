#pragma once

#include <string_view>

// A choice of the open-file dialog: what it shows, and the pattern of the names it lists.
struct FileFilter {
    std::string_view label;
    std::string_view pattern;
};
