#include "barmark/EanRenderer.h"

#include "barmark/EanEncoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

constexpr int ModuleWidth = 2;

void SetPictureMapping(DrawingSurface& surface, int width, int height)
{
    Mapping mapping;
    mapping.windowWidth = mapping.viewportWidth = width;
    mapping.windowHeight = mapping.viewportHeight = height;
    surface.SetMapping(mapping);
}

FontDescription DigitFont(int height)
{
    FontDescription font;
    font.face = u"Arial";
    font.height = height;
    font.weight = 400;
    font.charSet = 238;       // East European
    font.pitchAndFamily = 32; // Swiss family, default pitch
    return font;
}

// Fills every bar module black, left to right: module i at x = left(i), from the top down to
// bottom(i). Which modules are bars is as random as the code, so they are found 64 at a time
// without a branch per module (a mispredicted branch costs more than a bar) and filled
// together.
template <typename Left, typename Bottom>
void FillBars(DrawingSurface& surface, std::string_view modules, Left left, Bottom bottom)
{
    std::array<Rect, 64> bars;
    for (size_t first = 0; first < modules.size(); first += bars.size()) {
        const size_t count = std::min(bars.size(), modules.size() - first);
        uint64_t isBar = 0;
        for (size_t k = 0; k < count; ++k)
            isBar |= uint64_t{modules[first + k] == '1'} << k;
        size_t filled = 0;
        for (; isBar != 0; isBar &= isBar - 1) {
            const int i = static_cast<int>(first) + std::countr_zero(isBar);
            bars[filled++] = {left(i), 0, left(i) + ModuleWidth, bottom(i)};
        }
        surface.FillRectangles(std::span(bars.data(), filled), Black);
    }
}

} // namespace

void RenderEan13(DrawingSurface& surface, std::u16string_view code, int width, int height)
{
    const int fontHeight = 20;
    const int textTop = height - fontHeight;
    const int textBottom = height + height / 15;

    SetPictureMapping(surface, width, height);
    FontHandle previousFont = surface.CreateAndSelectFont(DigitFont(fontHeight));
    BackgroundMode previousMode = surface.SetBackgroundMode(BackgroundMode::Transparent);

    EncodedSymbol symbol = Ean13Encode(code);
    FillBars(
        surface, symbol.modules,
        // The first four filler modules share x = 0, so the bars sit 8 units left of the text grid.
        [](int i) { return ModuleWidth * std::max(i - 4, 0); },
        // The bars of the two halves stop at the digits; the guard bars reach the bottom.
        [&](int i) { return (i > 12 && i < 55) || (i > 57 && i < 101) ? textTop : height; });

    const int x0 = 0;
    std::u16string_view text = symbol.text;
    surface.DrawCentredText(text.substr(0, 1), {x0 + 2, textTop, x0 + 7, textBottom});
    surface.DrawCentredText(text.substr(1, 6), {x0 + 12 * ModuleWidth, textTop, x0 + 55 * ModuleWidth, textBottom});
    surface.DrawCentredText(text.substr(7), {x0 + 57 * ModuleWidth, textTop, x0 + 101 * ModuleWidth, textBottom});

    surface.SelectFont(previousFont);
    surface.SetBackgroundMode(previousMode);
}

void RenderEan8(DrawingSurface& surface, std::u16string_view code, int width, int height)
{
    const int fontHeight = height / 8;
    const int barHeight = height - fontHeight;

    SetPictureMapping(surface, width, height);
    surface.CreateAndSelectFont(DigitFont(fontHeight));
    surface.SetBackgroundMode(BackgroundMode::Transparent);

    EncodedSymbol symbol = Ean8Encode(code);
    FillBars(
        surface, symbol.modules, [](int i) { return ModuleWidth * i; }, [&](int) { return barHeight; });

    surface.DrawCentredText(symbol.text, {0, barHeight, width, height});
}
