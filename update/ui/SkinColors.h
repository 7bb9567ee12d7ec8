#pragma once

// The colours of the skin: the window's own (text, lines, list and panel) and the shades drawn
// around them, as red, green and blue.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const Rgb&) const = default;
};

namespace SkinRgb {
// The see-through colour: a pixel of exactly this colour lets the desktop through.
inline constexpr Rgb Key {255, 0, 255};
inline constexpr Rgb Ink {0, 34, 83};
inline constexpr Rgb Line {97, 134, 183};
inline constexpr Rgb List {218, 233, 252};
inline constexpr Rgb Panel {191, 219, 255};
inline constexpr Rgb Bar {70, 153, 255};
inline constexpr Rgb Focus {0, 102, 204};
// The caption of a disabled button, and the links.
inline constexpr Rgb DisabledInk {140, 150, 165};
inline constexpr Rgb Link {0, 72, 204};
} // namespace SkinRgb
