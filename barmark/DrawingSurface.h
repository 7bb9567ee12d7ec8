#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The few drawing operations the bar-code pictures are made of, in logical units.

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0; // exclusive
    bool operator==(const Rect&) const = default;
};

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour White{255, 255, 255};
inline constexpr Colour Black{0, 0, 0};

// An anisotropic mapping: the window (logical units) is stretched onto the viewport (device units).
struct Mapping {
    int windowWidth = 1;
    int windowHeight = 1;
    int windowX = 0;
    int windowY = 0;
    int viewportWidth = 1;
    int viewportHeight = 1;
    int viewportX = 0;
    int viewportY = 0;
    bool operator==(const Mapping&) const = default;
};

struct FontDescription {
    std::u16string face;
    int height = 0; // positive: the cell height
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 0;
    uint8_t outputPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    bool operator==(const FontDescription&) const = default;
};

enum class BackgroundMode { Transparent = 1, Opaque = 2 };

// Names a font the surface holds; the surface's own default font has one too.
using FontHandle = uint32_t;

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    virtual void FillRectangle(const Rect& area, Colour colour) = 0;
    // The same as filling the areas one by one, in order; a surface may do it faster.
    virtual void FillRectangles(std::span<const Rect> areas, Colour colour)
    {
        for (const Rect& area : areas)
            FillRectangle(area, colour);
    }
    virtual void SetMapping(const Mapping& mapping) = 0;
    // Creates the font and selects it; returns the font it replaces.
    virtual FontHandle CreateAndSelectFont(const FontDescription& font) = 0;
    virtual void SelectFont(FontHandle font) = 0;
    // Returns the mode it replaces.
    virtual BackgroundMode SetBackgroundMode(BackgroundMode mode) = 0;
    // One line in the selected font, centred horizontally in the box, from its top, clipped to it.
    virtual void DrawCentredText(std::u16string_view text, const Rect& box) = 0;
};
