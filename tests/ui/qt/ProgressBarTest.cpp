#include "update/ui/qt/ProgressBar.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QColor BarBlue(70, 153, 255);
const QColor PanelBlue(191, 219, 255);

// A bar as the main window shows it: smooth, no border, its blues, range 0 to 100.
struct Bar {
    explicit Bar(QSize size, int position)
    {
        widget.resize(size);
        ProgressBarModel& properties = widget.Properties();
        properties.SetBorderStyle(BarBorder::None);
        properties.SetSmooth(true);
        properties.SetForeColor(OleColor::Rgb(70, 153, 255));
        properties.SetBackColor(OleColor::Rgb(191, 219, 255));
        properties.SetMin(0);
        properties.SetMax(100);
        properties.SetPosition(position);
    }

    QImage Render()
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        widget.render(&image);
        return image;
    }

    ProgressBar widget;
};

// The number of pixels from the start of a row (or from the bottom of a column) in colour.
int RunOf(const QImage& image, const QColor& colour, bool vertical)
{
    int run = 0;
    int length = vertical ? image.height() : image.width();
    while (run < length) {
        QPoint at = vertical ? QPoint(image.width() / 2, image.height() - 1 - run) : QPoint(run, image.height() / 2);
        if (image.pixel(at) != colour.rgb())
            break;
        ++run;
    }
    return run;
}

struct FillCase {
    const char* name;
    QSize size;
    int position;
    bool vertical;
    int barPixels;
};

class Filling : public testing::TestWithParam<FillCase> {};

TEST_P(Filling, BarUpToItsShareThenBackground)
{
    const FillCase& c = GetParam();
    Bar bar(c.size, c.position);
    if (c.vertical)
        bar.widget.Properties().SetOrientation(BarOrientation::Vertical);
    QImage image = bar.Render();
    int length = c.vertical ? c.size.height() : c.size.width();
    EXPECT_EQ(RunOf(image, BarBlue, c.vertical), c.barPixels);
    // Everything past the bar is background, to the far end.
    QImage flipped = c.vertical ? image.mirrored(false, true) : image.mirrored(true, false);
    EXPECT_EQ(RunOf(flipped, PanelBlue, c.vertical), length - c.barPixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Filling,
    testing::Values(FillCase {"ThirtyPercentFromTheLeft", {200, 10}, 30, false, 60},
                    FillCase {"VerticalGrowsFromTheBottom", {10, 120}, 25, true, 30},
                    FillCase {"AboveTheRangeDrawsFull", {200, 10}, 150, false, 200},
                    FillCase {"BelowTheRangeDrawsEmpty", {200, 10}, -20, false, 0},
                    FillCase {"MainWindowSizeHalfWay", {607, 15}, 50, false, 304}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(ProgressBar, EmptyRangeShowsOnlyTheBackgroundAndStaysStill)
{
    Bar bar({200, 10}, 5);
    bar.widget.Properties().SetMin(5);
    bar.widget.Properties().SetMax(5);
    QImage first = bar.Render();
    EXPECT_EQ(RunOf(first, PanelBlue, false), 200);
    EXPECT_EQ(bar.Render(), first);
}

// Images hold 8 bits a channel, palettes 16: colours are compared as the image holds them.
TEST(ProgressBar, BorderStylesFrameTheBarOrTheContainer)
{
    Bar bar({40, 12}, 100);
    QPalette palette = bar.widget.palette();

    bar.widget.Properties().SetBorderStyle(BarBorder::Thin);
    QImage thin = bar.Render();
    EXPECT_EQ(thin.pixel(0, 0), palette.color(QPalette::Dark).rgb());
    EXPECT_EQ(thin.pixel(39, 11), palette.color(QPalette::Light).rgb());
    EXPECT_EQ(thin.pixel(1, 1), BarBlue.rgb());

    bar.widget.Properties().SetBorderStyle(BarBorder::Sunken);
    QImage sunken = bar.Render();
    EXPECT_EQ(sunken.pixel(0, 0), palette.color(QPalette::Dark).rgb());
    EXPECT_EQ(sunken.pixel(1, 1), palette.color(QPalette::Shadow).rgb());
    EXPECT_EQ(sunken.pixel(38, 10), palette.color(QPalette::Midlight).rgb());
    EXPECT_EQ(sunken.pixel(2, 2), BarBlue.rgb());
}

TEST(ProgressBar, BlocksUnlessSmooth)
{
    Bar bar({100, 15}, 100);
    bar.widget.Properties().SetSmooth(false);
    QImage image = bar.Render();
    // Blocks of two thirds of the thickness, two pixels apart.
    EXPECT_EQ(RunOf(image, BarBlue, false), 10);
    EXPECT_EQ(image.pixel(10, 7), PanelBlue.rgb());
    EXPECT_EQ(image.pixel(11, 7), PanelBlue.rgb());
    EXPECT_EQ(image.pixel(12, 7), BarBlue.rgb());
}

TEST(ProgressBar, SystemColoursFollowThePalette)
{
    Bar bar({50, 10}, 50);
    QPalette palette = bar.widget.palette();
    palette.setColor(QPalette::Highlight, QColor(200, 10, 10));
    palette.setColor(QPalette::Button, QColor(10, 200, 10));
    bar.widget.setPalette(palette);
    bar.widget.Properties().SetForeColor(SystemHighlight);
    bar.widget.Properties().SetBackColor(SystemButtonFace);
    QImage image = bar.Render();
    EXPECT_EQ(image.pixel(0, 5), QColor(200, 10, 10).rgb());
    EXPECT_EQ(image.pixel(49, 5), QColor(10, 200, 10).rgb());

    // One that cannot be translated is drawn in the bar's own default.
    bar.widget.Properties().SetForeColor(OleColor {0x80000063});
    EXPECT_EQ(bar.Render().pixel(0, 5), QColor(200, 10, 10).rgb());
}

TEST(ProgressBar, HasNoNativeWindow)
{
    QWidget window;
    auto* bar = new ProgressBar(&window);
    bar->setObjectName("ProgressBar1");
    window.show();
    EXPECT_EQ(window.findChild<ProgressBar*>("ProgressBar1"), bar);
    EXPECT_FALSE(bar->testAttribute(Qt::WA_NativeWindow));
    EXPECT_EQ(bar->internalWinId(), 0u);
}

} // namespace
