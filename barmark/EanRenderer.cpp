#include "barmark/EanRenderer.h"

#include "barmark/EanEncoder.h"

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

void FillBar(DrawingSurface& surface, int x, int height)
{
    surface.FillRectangle({x, 0, x + ModuleWidth, height}, Black);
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
    int x = 0;
    for (int i = 0; i < static_cast<int>(symbol.modules.size()); ++i) {
        if (symbol.modules[i] == '1') {
            bool dataBar = (i > 12 && i < 55) || (i > 57 && i < 101);
            FillBar(surface, x, dataBar ? textTop : height);
        }
        // The first four filler modules share x = 0, so the bars sit 8 units left of the text grid.
        if (i > 3)
            x += ModuleWidth;
    }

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
    int x = 0;
    for (char module : symbol.modules) {
        if (module == '1')
            FillBar(surface, x, barHeight);
        x += ModuleWidth;
    }

    surface.DrawCentredText(symbol.text, {0, barHeight, width, height});
}
