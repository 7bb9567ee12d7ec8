#include "update/ui/WindowLayout.h"

#include "update/ui/ColorKey.h"
#include "update/ui/MessageButtonLabels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Placed {
    const char* name;
    TwipsBox inWindow;
};

// Elements inside panels are placed within their panel; the window adds the panels' places.
TEST(WindowLayoutTest, ElementsLieWhereTheWindowPutsThemTheirContainersAdded)
{
    const Placed cases[] = {
        {"ImgMain", {0, 0, 9390, 5145}},
        {"lstUpdate", {150 - 30, 840 - 30, 3075, 2760}},
        {"lblLink", {150 + 3030 + 1530, 840 + 2460 + 30, 4305, 255}},
        {"chkCheck1", {150 + 90, 840 + 120, 1605, 255}},
        {"ProgressBar1", {135, 3765, 9105, 225}},
        {"cmdCommand3", {9390 + 4590, 30 + 4950, 630, 330}},
        {"Command1", {30 + 90, 7050 + 780, 1185, 375}},
    };
    for (const Placed& placed : cases) {
        TwipsBox box = Form1PlaceInWindow(placed.name);
        EXPECT_EQ(Pixels(box), Pixels(placed.inWindow)) << placed.name;
    }
    EXPECT_EQ(Pixels(TwipsBox {8070, 4140, 1185, 375}), (PixelBox {538, 276, 79, 25}));
}

TEST(WindowLayoutTest, EveryNameIsLaidOnceAndEveryContainerBeforeWhatItHolds)
{
    for (auto table : {Form1Elements(), Form2Elements()}) {
        std::set<std::string_view> seen;
        for (const LaidElement& element : table) {
            EXPECT_TRUE(seen.insert(element.name).second) << element.name;
            if (!element.container.empty()) {
                EXPECT_TRUE(seen.count(element.container)) << element.name << " in " << element.container;
            }
        }
    }
    EXPECT_THROW(Form1Element("Form3"), std::out_of_range);
}

TEST(WindowLayoutTest, DragAreasAndTabStopsAreElementsOfTheWindow)
{
    for (const DragElement& area : Form1DragAreas())
        EXPECT_NO_THROW(Form1Element(area.name)) << area.name;
    for (std::string_view name : Form1TabOrder())
        EXPECT_NO_THROW(Form1Element(name)) << name;
    EXPECT_EQ(Form1TabOrder().front(), "lstUpdate");
    EXPECT_EQ(Form1Element("Command1").text, "&Update");
    EXPECT_EQ(Form1Element("Command2").text, "&Iesire");
}

TEST(WindowLayoutTest, EachFaceShowsItsPicture)
{
    EXPECT_EQ(PictureOf(ButtonFace::Normal), "i_n");
    EXPECT_EQ(PictureOf(ButtonFace::Over), "i_o");
    EXPECT_EQ(PictureOf(ButtonFace::Pressed), "i_d");
    EXPECT_EQ(PictureOf(ButtonFace::Disabled), "i_dis");
    EXPECT_EQ(MinimizePicture(TitleFace::Over), "min_o");
    EXPECT_EQ(ClosePicture(TitleFace::Pressed), "close_d");
    EXPECT_EQ(ClosePicture(TitleFace::Normal), "close_n");
}

TEST(ColorKeyTest, OnlyExactMagentaIsSeeThroughAndTheRestComesInRuns)
{
    // Row 0: key, ink, ink, key; row 1: almost key (kept), key, key, ink; row 2: all key.
    const Rgb key = SkinRgb::Key;
    const Rgb ink = SkinRgb::Ink;
    const Rgb almost {255, 0, 254};
    const Rgb picture[3][4] = {{key, ink, ink, key}, {almost, key, key, ink}, {key, key, key, key}};
    std::vector<OpaqueRun> runs = OpaqueRuns(4, 3, [&](int x, int y) { return picture[y][x]; });
    EXPECT_EQ(runs, (std::vector<OpaqueRun> {{0, 1, 3}, {1, 0, 1}, {1, 3, 4}}));
}

TEST(MessageButtonLabelsTest, YesAndNoAreRomanianWithTheFirstTheDefault)
{
    auto yesNo = MessageButtonLabels(MessageButtons::YesNo);
    ASSERT_EQ(yesNo.size(), 2u);
    EXPECT_EQ(yesNo[0].label, "&Da");
    EXPECT_EQ(yesNo[0].answer, MessageAnswer::Yes);
    EXPECT_EQ(yesNo[1].label, "&Nu");
    EXPECT_EQ(yesNo[1].answer, MessageAnswer::No);
    auto ok = MessageButtonLabels(MessageButtons::Ok);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].label, "OK");
}

} // namespace
