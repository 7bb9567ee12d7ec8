#include "update/ui/OleColor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ColorCase {
    const char* name;
    std::uint32_t value;
    std::optional<RgbColor> rgb;
    std::optional<SystemColor> system;
};

class OleColors : public testing::TestWithParam<ColorCase> {};

TEST_P(OleColors, TranslateByTheirHighByte)
{
    EXPECT_EQ(RgbOf({GetParam().value}), GetParam().rgb);
    EXPECT_EQ(SystemColorOf({GetParam().value}), GetParam().system);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OleColors,
    testing::Values(ColorCase {"RedGreenBlue", 0x00FF9946, RgbColor {70, 153, 255}, std::nullopt},
                    ColorCase {"PaletteRelativeIsItsValue", 0x02FF9946, RgbColor {70, 153, 255}, std::nullopt},
                    ColorCase {"Highlight", 0x8000000D, std::nullopt, SystemColor::Highlight},
                    ColorCase {"ButtonFace", 0x8000000F, std::nullopt, SystemColor::ButtonFace},
                    ColorCase {"LastSystemIndex", 0x8000001E, std::nullopt, SystemColor::MenuBar},
                    ColorCase {"UnusedSystemIndex", 0x80000019, std::nullopt, std::nullopt},
                    ColorCase {"SystemIndexPastTheEnd", 0x8000001F, std::nullopt, std::nullopt},
                    ColorCase {"PaletteIndex", 0x01000003, std::nullopt, std::nullopt},
                    ColorCase {"NoneColour", 0xFFFFFFFF, std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST(OleColor, BuildsTheSavedForms)
{
    EXPECT_EQ(OleColor::Rgb(70, 153, 255).value, 0x00FF9946u);
    EXPECT_EQ(SystemHighlight.value, 0x8000000Du);
    EXPECT_EQ(SystemButtonFace.value, 0x8000000Fu);
}

} // namespace
