#pragma once

#include "update/ui/SkinColors.h"

#include <functional>
#include <vector>

// The skinned window lets the desktop through exactly where its composed skin shows the colour
// key (red 255, green 0, blue 255): a pixel of almost magenta is kept, so the edges stay hard.
bool IsColorKey(Rgb pixel);

// The pixels kept of a composed picture, as runs along its rows: [left, right) of row top.
// A toolkit makes the window's shape from them.
struct OpaqueRun {
    int top = 0;
    int left = 0;
    int right = 0;

    bool operator==(const OpaqueRun&) const = default;
};

std::vector<OpaqueRun> OpaqueRuns(int width, int height, const std::function<Rgb(int x, int y)>& pixel);
