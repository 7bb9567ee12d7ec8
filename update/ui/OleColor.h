#pragma once

#include <cstdint>
#include <optional>

// A colour as the saved windows hold it: a red-green-blue value (0x00BBGGRR), or one of the
// desktop's colours chosen by its index with the high bit set (0x8000000D, the highlight).
// Keeping the index rather than its value lets the bar follow the desktop's current palette.
struct OleColor {
    std::uint32_t value = 0;

    static constexpr OleColor Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        return {static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
                static_cast<std::uint32_t>(blue) << 16};
    }
    static constexpr OleColor System(std::uint8_t index) { return {0x80000000u | index}; }

    friend bool operator==(OleColor, OleColor) = default;
};

inline constexpr OleColor SystemHighlight = OleColor::System(13);
inline constexpr OleColor SystemButtonFace = OleColor::System(15);

struct RgbColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(RgbColor, RgbColor) = default;
};

// The desktop colours by their indices; 25 was never given a meaning.
enum class SystemColor : std::uint8_t {
    ScrollBar = 0, Desktop, ActiveCaption, InactiveCaption, Menu, Window, WindowFrame, MenuText,
    WindowText, CaptionText, ActiveBorder, InactiveBorder, AppWorkspace, Highlight, HighlightText,
    ButtonFace, ButtonShadow, GrayText, ButtonText, InactiveCaptionText, ButtonHighlight,
    DarkShadow, Light, InfoText, InfoBackground, HotLight = 26, GradientActiveCaption,
    GradientInactiveCaption, MenuHighlight, MenuBar,
};

// What a colour stands for. A value that is neither (another high byte, an unknown index)
// cannot be translated: the one who draws it falls back to its own default colour.
std::optional<RgbColor> RgbOf(OleColor color);
std::optional<SystemColor> SystemColorOf(OleColor color);
