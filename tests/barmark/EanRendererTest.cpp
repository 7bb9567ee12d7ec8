/*
 * Lets the two renderers draw on a RecordingSurface and checks the recorded operations, their
 * order and their coordinates instead of pixels. Rendered supplies a fresh surface for a code, and
 * ExpectBarModules matches the recorded fills with the '1' modules that the encoder gives for the
 * same code. The bars are therefore judged relative to the encoder, not to fixed patterns.
 */
#include "barmark/EanEncoder.h"
#include "barmark/EanRenderer.h"
#include "RecordingSurface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Window and viewport have the same size and both start at 0, so one logical unit is one device
// unit. An operation of another kind fails to match before its mapping is looked at.
MATCHER_P(IsMappingOf, size, "")
{
    if (arg.kind != DrawingOperation::SetMapping)
        return false;
    const Mapping& m = arg.mapping;
    return m.windowWidth == size.first && m.windowHeight == size.second && m.viewportWidth == size.first
        && m.viewportHeight == size.second && m.windowX == 0 && m.windowY == 0 && m.viewportX == 0 && m.viewportY == 0;
}

// The two symbols differ in height alone: 20 for EAN-13 and 12 for EAN-8.
FontDescription DigitFont(int height)
{
    FontDescription font;
    font.face = u"Arial";
    font.height = height;
    font.weight = 400;
    font.charSet = 238;
    font.pitchAndFamily = 32;
    return font;
}

// Also the number of fills expected, since neighbouring bar modules are drawn one by one and not
// merged.
int ModuleCount(const std::string& modules)
{
    return static_cast<int>(std::count(modules.begin(), modules.end(), '1'));
}

using Renderer = void (*)(DrawingSurface&, std::u16string_view, int, int);

// What the renderer draws for the code in its frame on a fresh surface.
RecordingSurface Rendered(Renderer render, std::u16string_view code, int width)
{
    RecordingSurface surface;
    render(surface, code, width, EanHeight);
    return surface;
}

// One black fill two units wide from the top for every bar module, the first starting and
// the last ending where given.
void ExpectBarModules(const RecordingSurface& surface, const std::string& modules, int firstLeft, int lastRight)
{
    std::vector<DrawingOperation> bars = surface.All(DrawingOperation::Fill);
    // Must come before front and back, which are undefined on an empty list. A failure here leaves
    // this helper, not the calling test.
    ASSERT_EQ(static_cast<int>(bars.size()), ModuleCount(modules));
    EXPECT_EQ(bars.front().area.left, firstLeft);
    EXPECT_EQ(bars.back().area.right, lastRight);
    for (const DrawingOperation& bar : bars) {
        EXPECT_EQ(bar.area.right - bar.area.left, 2);
        EXPECT_EQ(bar.area.top, 0);
        EXPECT_EQ(bar.colour, Black);
    }
}

class Ean13Picture : public testing::Test {
protected:
    RecordingSurface surface = Rendered(RenderEan13, u"590123412345", Ean13Width);
};

TEST_F(Ean13Picture, SetsMappingFontAndTransparentBackgroundFirstAndRestoresThemLast)
{
    // Five operations are the least for the three looked at from the front and the two from the
    // back to be different ones.
    ASSERT_GE(surface.operations.size(), 5u);
    EXPECT_THAT(surface.operations[0], IsMappingOf(std::pair{210, 100}));
    const DrawingOperation& font = surface.operations[1];
    ASSERT_EQ(font.kind, DrawingOperation::CreateFont);
    EXPECT_EQ(font.font, DigitFont(20));
    const DrawingOperation& mode = surface.operations[2];
    ASSERT_EQ(mode.kind, DrawingOperation::SetBackground);
    EXPECT_EQ(mode.mode, BackgroundMode::Transparent);

    const DrawingOperation& beforeLast = surface.operations[surface.operations.size() - 2];
    const DrawingOperation& last = surface.operations.back();
    ASSERT_EQ(beforeLast.kind, DrawingOperation::SelectFont);
    EXPECT_EQ(beforeLast.handle, RecordingSurface::DefaultFont);
    ASSERT_EQ(last.kind, DrawingOperation::SetBackground);
    EXPECT_EQ(last.mode, BackgroundMode::Opaque);
}

TEST_F(Ean13Picture, DrawsEveryBarModuleTwoWideBetweenTenAndTwoHundred)
{
    // By x = 2(i - 4), the first bar, module 9, starts at 10, and the last, module 103, starts at
    // 198 and ends at 200.
    ExpectBarModules(surface, Ean13Encode(u"590123412345").modules, 10, 200);
}

TEST_F(Ean13Picture, GuardBarsReachTheBottomAndDataBarsStopAtTheDigits)
{
    // Module i lies at x = 2(i - 4); the guards are modules 9-11, 54-58 and 101-103.
    auto isGuard = [](int x) {
        // The inverse of the position rule: x = 102 gives 51 + 4 = 55, a bar of the middle guard.
        int module = x / 2 + 4;
        return (module >= 9 && module <= 11) || (module >= 54 && module <= 58) || (module >= 101 && module <= 103);
    };
    int guards = 0;
    for (const DrawingOperation& bar : surface.All(DrawingOperation::Fill)) {
        bool guard = isGuard(bar.area.left);
        guards += guard;
        EXPECT_EQ(bar.area.bottom, guard ? 100 : 80) << "bar at x = " << bar.area.left;
    }
    // Two bars each from the patterns 101, 01010 and 101; the spaces between them are not drawn.
    EXPECT_EQ(guards, 6);
}

TEST_F(Ean13Picture, PrintsTheThirteenDigitsInThreeBoxes)
{
    std::vector<DrawingOperation> texts = surface.All(DrawingOperation::DrawText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, u"5");
    // The boxes begin at 80, where the data bars stop, and reach to 106, below the picture's
    // height of 100.
    EXPECT_EQ(texts[0].area, (Rect{2, 80, 7, 106}));
    EXPECT_EQ(texts[1].text, u"901234");
    EXPECT_EQ(texts[1].area, (Rect{24, 80, 110, 106}));
    EXPECT_EQ(texts[2].text, u"123457");
    EXPECT_EQ(texts[2].area, (Rect{114, 80, 202, 106}));
}

TEST(Ean13Render, PrintsTheComputedCheckDigitAndNonDigitsAsGiven)
{
    std::vector<DrawingOperation> texts = Rendered(RenderEan13, u"ABC123412345", Ean13Width).All(DrawingOperation::DrawText);
    ASSERT_EQ(texts.size(), 3u);
    // ABC counts as 000, so the weighted sum is 12 + 3 * 13 = 51 and the printed check digit is 9.
    EXPECT_EQ(texts[0].text + texts[1].text + texts[2].text, u"ABC123412345" + std::u16string(1, u'0' + Ean13CheckDigit(u"000123412345")));
}

TEST(Ean8Render, DrawsAllBarsEightyEightHighAndTheTextInOneBox)
{
    RecordingSurface surface = Rendered(RenderEan8, u"96385074", Ean8Width);

    EXPECT_THAT(surface.operations[0], IsMappingOf(std::pair{145, 100}));
    std::vector<DrawingOperation> fonts = surface.All(DrawingOperation::CreateFont);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].font, DigitFont(12));
    // One change of the background mode: unlike the EAN-13 renderer, this one does not set it back
    // at the end.
    EXPECT_THAT(surface.All(DrawingOperation::SetBackground), testing::SizeIs(1));
    EXPECT_TRUE(surface.All(DrawingOperation::SelectFont).empty()) << "the font is left selected";

    // Here module i lies at x = 2i: the first bar is module 3 at 6, and the last is module 69,
    // ending at 140. The guards are no longer than the other bars.
    ExpectBarModules(surface, Ean8Encode(u"96385074").modules, 6, 140);
    for (const DrawingOperation& bar : surface.All(DrawingOperation::Fill))
        EXPECT_EQ(bar.area.bottom, 88);

    std::vector<DrawingOperation> texts = surface.All(DrawingOperation::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"96385074");
    EXPECT_EQ(texts[0].area, (Rect{0, 88, 145, 100}));
}

TEST(Ean8Render, PrintsTheTrimmedText)
{
    RecordingSurface surface = Rendered(RenderEan8, u"1234567 ", Ean8Width);
    std::vector<DrawingOperation> texts = surface.All(DrawingOperation::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"1234567");
    // The bars too must come from the seven remaining digits, without a pattern for the space.
    EXPECT_EQ(static_cast<int>(surface.All(DrawingOperation::Fill).size()), ModuleCount(Ean8Encode(u"1234567").modules));
}

} // namespace
