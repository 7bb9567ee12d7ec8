#include "support/ChildProcess.h"

#include "update/ui/qt/SkinPictures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of one channel between two pictures of one size; blending may round
// differently from one processor to another.
int LargestDifference(const QImage& one, const QImage& other)
{
    QImage a = one.convertToFormat(QImage::Format_ARGB32);
    QImage b = other.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y);
            QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// The pictures kept in the sources are the ones the art program draws, so they can be drawn anew.
TEST(SkinArt, DrawsThePicturesTheProgramCarries)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::filesystem::path out = folder.filePath("out").toStdString();
    std::filesystem::path errors = folder.filePath("errors").toStdString();
    QString drawn = folder.filePath("skin");
    ASSERT_TRUE(QDir().mkpath(drawn));
    ASSERT_EQ(RunProgram({SKIN_ART_PROGRAM, drawn.toStdString()}, {.output = out, .errors = errors}).exitCode, 0);

    QStringList files = QDir(drawn).entryList({"*.png"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 36);
    for (const QString& file : files) {
        QString name = file.chopped(4);
        bool fine = name.endsWith("@2x");
        QImage carried = SkinPicture(fine ? name.chopped(3) : name, fine ? 2.0 : 1.0).toImage();
        QImage made(drawn + "/" + file);
        ASSERT_EQ(made.size(), carried.size()) << file.toStdString();
        EXPECT_LE(LargestDifference(made, carried), 2) << file.toStdString();
    }
}

} // namespace
