#include "update/ui/qt/ColorKeyWindow.h"
#include "update/ui/qt/SkinPictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct PictureCase {
    const char* name;
    QSize size;
};

class Pictures : public testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, HaveTheirSizeAndATwiceAsFineForm)
{
    QPixmap plain = SkinPicture(GetParam().name);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.size(), GetParam().size);
    EXPECT_EQ(plain.devicePixelRatio(), 1.0);

    QPixmap fine = SkinPicture(GetParam().name, 2.0);
    EXPECT_EQ(fine.size(), GetParam().size * 2);
    EXPECT_EQ(fine.deviceIndependentSize().toSize(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Skin, Pictures,
    testing::Values(PictureCase {"ImgMain", {626, 343}}, PictureCase {"Image1", {16, 16}},
                    PictureCase {"i_n", {79, 25}}, PictureCase {"i_o", {79, 25}}, PictureCase {"i_d", {79, 25}},
                    PictureCase {"i_dis", {79, 25}}, PictureCase {"min_n", {22, 21}}, PictureCase {"min_o", {22, 21}},
                    PictureCase {"min_d", {22, 21}}, PictureCase {"close_n", {22, 21}},
                    PictureCase {"close_o", {22, 21}}, PictureCase {"close_d", {22, 21}},
                    PictureCase {"imgSettings", {18, 18}}, PictureCase {"focus", {79, 25}},
                    PictureCase {"node_update", {16, 16}}, PictureCase {"node_file", {16, 16}},
                    PictureCase {"exp", {16, 12}}, PictureCase {"coll", {16, 12}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST(SkinPicture, UnknownNameIsNull)
{
    EXPECT_TRUE(SkinPicture("missing").isNull());
}

class Background : public testing::TestWithParam<qreal> {};

// The corners are cut by the colour key with hard edges: the key only outside the outline,
// and every pixel beside it the outline's own colour, never a blend towards magenta.
TEST_P(Background, CornersAreCutWithoutFringe)
{
    QImage image = SkinPicture("ImgMain", GetParam()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb outline = qRgb(97, 134, 183);
    const int corner = static_cast<int>(8 * GetParam());
    int keyed = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb pixel = image.pixel(x, y);
            if (pixel == ColorKey) {
                ++keyed;
                bool inCorner = (x < corner || x >= image.width() - corner) && (y < corner || y >= image.height() - corner);
                EXPECT_TRUE(inCorner) << x << "," << y;
                continue;
            }
            bool besideKey = false;
            for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                QPoint next = QPoint(x, y) + step;
                besideKey = besideKey || (image.rect().contains(next) && image.pixel(next) == ColorKey);
            }
            if (besideKey) {
                EXPECT_EQ(pixel, outline) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(image.pixel(0, 0), ColorKey);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), ColorKey);
    EXPECT_GT(keyed, 4 * 8);
}

INSTANTIATE_TEST_SUITE_P(Scales, Background, testing::Values(1.0, 2.0),
                         [](const testing::TestParamInfo<qreal>& info) { return "Scale" + std::to_string(int(info.param)); });

QColor CentreOf(const QString& name)
{
    QImage image = SkinPicture(name).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

double Distance(const QColor& a, const QColor& b)
{
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

TEST(SkinPicture, TheFourFacesAreClearlyApart)
{
    const QString faces[] = {"i_n", "i_o", "i_d", "i_dis"};
    for (const QString& one : faces) {
        for (const QString& other : faces) {
            if (one != other) {
                EXPECT_GT(Distance(CentreOf(one), CentreOf(other)), 12.0) << one.toStdString() << " " << other.toStdString();
            }
        }
    }
}

TEST(SkinPicture, FocusFrameIsAnOutlineOpenInside)
{
    QImage frame = SkinPicture("focus").toImage();
    EXPECT_EQ(frame.pixelColor(39, 12).alpha(), 0);
    EXPECT_EQ(frame.pixelColor(39, 1).alpha(), 255);
    EXPECT_EQ(frame.pixelColor(1, 12).alpha(), 255);
}

} // namespace
