#include "update/ui/qt/SystemColors.h"

namespace {

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

PaletteEntry EntryOf(SystemColor color)
{
    constexpr QPalette::ColorGroup active = QPalette::Active;
    switch (color) {
    case SystemColor::Desktop:
    case SystemColor::Menu:
    case SystemColor::MenuBar:
        return {active, QPalette::Window};
    case SystemColor::Window:
        return {active, QPalette::Base};
    case SystemColor::WindowFrame:
    case SystemColor::DarkShadow:
        return {active, QPalette::Shadow};
    case SystemColor::MenuText:
        return {active, QPalette::WindowText};
    case SystemColor::WindowText:
        return {active, QPalette::Text};
    case SystemColor::ActiveCaption:
    case SystemColor::GradientActiveCaption:
    case SystemColor::Highlight:
    case SystemColor::MenuHighlight:
        return {active, QPalette::Highlight};
    case SystemColor::InactiveCaption:
    case SystemColor::GradientInactiveCaption:
        return {QPalette::Inactive, QPalette::Highlight};
    case SystemColor::CaptionText:
    case SystemColor::HighlightText:
        return {active, QPalette::HighlightedText};
    case SystemColor::InactiveCaptionText:
        return {QPalette::Inactive, QPalette::HighlightedText};
    case SystemColor::AppWorkspace:
        return {active, QPalette::Mid};
    case SystemColor::ButtonShadow:
        return {active, QPalette::Dark};
    case SystemColor::GrayText:
        return {QPalette::Disabled, QPalette::Text};
    case SystemColor::ButtonText:
        return {active, QPalette::ButtonText};
    case SystemColor::ButtonHighlight:
        return {active, QPalette::Light};
    case SystemColor::Light:
        return {active, QPalette::Midlight};
    case SystemColor::InfoText:
        return {active, QPalette::ToolTipText};
    case SystemColor::InfoBackground:
        return {active, QPalette::ToolTipBase};
    case SystemColor::HotLight:
        return {active, QPalette::Link};
    case SystemColor::ScrollBar:
    case SystemColor::ActiveBorder:
    case SystemColor::InactiveBorder:
    case SystemColor::ButtonFace:
        break;
    }
    return {active, QPalette::Button};
}

} // namespace

QColor PaletteColor(OleColor color, const QPalette& palette, QPalette::ColorRole fallback)
{
    if (std::optional<RgbColor> rgb = RgbOf(color))
        return QColor(rgb->red, rgb->green, rgb->blue);
    if (std::optional<SystemColor> system = SystemColorOf(color)) {
        PaletteEntry entry = EntryOf(*system);
        return palette.color(entry.group, entry.role);
    }
    return palette.color(QPalette::Active, fallback);
}
