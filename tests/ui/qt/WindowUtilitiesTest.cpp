#include "update/ui/qt/BrowseForFolder.h"
#include "update/ui/qt/ColorKeyWindow.h"
#include "update/ui/qt/DisableX.h"
#include "update/ui/qt/HandCursor.h"
#include "update/ui/qt/ShellOpen.h"
#include "update/ui/qt/SkinPictures.h"
#include "update/ui/qt/WindowMove.h"

#include "ui/qt/ModalScript.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QColor Magenta(255, 0, 255);

bool IsMagenta(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == ColorKey;
}

TEST(ColorKeyMask, HolesExactlyAtTheMagentaPixels)
{
    QImage composed(40, 30, QImage::Format_RGB32);
    composed.fill(QColor(97, 134, 183));
    // Stepped corners, as the skin cuts them, and one pixel that is almost the key.
    for (int step = 0; step < 3; ++step) {
        for (int x = 0; x < 3 - step; ++x) {
            composed.setPixelColor(x, step, Magenta);
            composed.setPixelColor(39 - x, 29 - step, Magenta);
        }
    }
    composed.setPixelColor(20, 15, QColor(254, 0, 255));
    composed.setPixelColor(21, 15, QColor(255, 1, 255));

    QRegion kept(ColorKeyMask(composed));
    for (int y = 0; y < composed.height(); ++y) {
        for (int x = 0; x < composed.width(); ++x)
            EXPECT_EQ(kept.contains(QPoint(x, y)), !IsMagenta(composed, x, y)) << x << "," << y;
    }
}

// A skinned window as the main window is built: magenta background, the skin's picture on it.
struct SkinnedWindow {
    SkinnedWindow()
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Magenta);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(626, 345);
        background = new QLabel(&window);
        background->setPixmap(SkinPicture("ImgMain"));
        background->setGeometry(0, 0, 626, 343);
    }

    QWidget window;
    QLabel* background;
};

TEST(MakeColorKeyWindow, CutsTheCornersAndFollowsTheSize)
{
    SkinnedWindow skinned;
    MakeColorKeyWindow(skinned.window);
    EXPECT_TRUE(skinned.window.windowFlags() & Qt::FramelessWindowHint);
    QRegion mask = skinned.window.mask();
    for (QPoint corner : {QPoint(0, 0), QPoint(625, 0), QPoint(0, 342), QPoint(625, 342)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    // Below the picture the window's own magenta shows: see-through too.
    EXPECT_FALSE(mask.contains(QPoint(300, 344)));
    for (QPoint inside : {QPoint(313, 170), QPoint(8, 0), QPoint(0, 8), QPoint(620, 330)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();

    // Wider, the new part is see-through: the mask is taken anew.
    skinned.window.resize(800, 345);
    MakeColorKeyWindow(skinned.window);
    EXPECT_FALSE(skinned.window.mask().contains(QPoint(700, 100)));
    EXPECT_TRUE(skinned.window.mask().contains(QPoint(313, 170)));

    // A panel shown over the magenta is kept.
    QLabel panel(&skinned.window);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, QColor(191, 219, 255));
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
    panel.setGeometry(650, 50, 100, 100);
    panel.show();
    MakeColorKeyWindow(skinned.window);
    EXPECT_TRUE(skinned.window.mask().contains(QPoint(700, 100)));
}

TEST(DisableX, RefusesCloseRequestsFromOutsideButNotTheProgramsOwn)
{
    QWidget window;
    DisableX(window);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::CustomizeWindowHint);
    window.show();

    // What the platform delivers for a close request of the window manager.
    QCloseEvent request;
    QCoreApplication::sendEvent(window.windowHandle(), &request);
    EXPECT_FALSE(request.isAccepted());
    EXPECT_TRUE(window.isVisible());

    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

struct Dragged {
    Dragged()
    {
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 300, 200);
        area = new QLabel("Update Ventaro", &window);
        area->setGeometry(10, 10, 100, 20);
        window.show();
    }

    void Move(QPoint global, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, area->mapFromGlobal(QPointF(global)), QPointF(global), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &move);
    }

    void Release(QPoint global)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, area->mapFromGlobal(QPointF(global)), QPointF(global),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &release);
    }

    void Start(QPoint global, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, area->mapFromGlobal(QPointF(global)), QPointF(global), Qt::NoButton,
                         buttons, Qt::NoModifier);
        WindowMove(window, move);
    }

    QWidget window;
    QLabel* area;
};

// The offscreen platform takes no system move, as a desktop without a window manager.
TEST(WindowMove, WithoutAWindowManagerTheWindowFollowsThePointerUntilRelease)
{
    Dragged dragged;
    ASSERT_FALSE(dragged.window.windowHandle()->startSystemMove());
    dragged.Start({130, 115}, Qt::LeftButton);
    dragged.Move({160, 145}, Qt::LeftButton);
    EXPECT_EQ(dragged.window.pos(), QPoint(130, 130));
    dragged.Move({170, 150}, Qt::LeftButton);
    EXPECT_EQ(dragged.window.pos(), QPoint(140, 135));

    dragged.Release({170, 150});
    dragged.Move({300, 300}, Qt::NoButton);
    dragged.Move({310, 310}, Qt::LeftButton);
    EXPECT_EQ(dragged.window.pos(), QPoint(140, 135));
}

TEST(WindowMove, OnlyTheLeftButtonAloneDrags)
{
    Dragged dragged;
    for (Qt::MouseButtons buttons : {Qt::MouseButtons(Qt::RightButton), Qt::LeftButton | Qt::RightButton,
                                     Qt::MouseButtons(Qt::NoButton)}) {
        dragged.Start({130, 115}, buttons);
        dragged.Move({160, 145}, Qt::LeftButton);
        EXPECT_EQ(dragged.window.pos(), QPoint(100, 100));
    }
}

TEST(HandCursor, ShowsThePointingHand)
{
    QLabel link("Update Info");
    HandCursor(link);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

TEST(BrowseForFolder, OffersFoldersOnlyUnderThePromptAndReturnsTheChoice)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString chosen = folder.filePath("Sursa update");
    ASSERT_TRUE(QDir().mkpath(chosen));
    OnModal<QFileDialog>([chosen](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Selectati directorul:");
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        ChooseFolder(dialog, chosen);
    });
    EXPECT_EQ(BrowseForFolder("Selectati directorul:", folder.path().toStdString()), chosen.toStdString());
}

TEST(BrowseForFolder, CancelGivesTheEmptyText)
{
    OnModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(BrowseForFolder("Selectati directorul:", ""), "");
}

// Takes what the desktop would be handed, instead of a browser.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls()
    {
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~OpenedUrls() override
    {
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

struct OpenCase {
    const char* name;
    const char* text;
    QUrl expected;
};

class ShellOpens : public testing::TestWithParam<OpenCase> {};

TEST_P(ShellOpens, HandsTheDesktopOneUrl)
{
    OpenedUrls opened;
    EXPECT_TRUE(ShellOpen(GetParam().text));
    EXPECT_EQ(opened.urls, QList<QUrl> {GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellOpens,
    testing::Values(
        OpenCase {"LinkAsStored", "https://www.ventaro.ro/update?nr=12,13", QUrl("https://www.ventaro.ro/update?nr=12,13")},
        OpenCase {"MailLink", "mailto:service@ventaro.ro", QUrl("mailto:service@ventaro.ro")},
        OpenCase {"AbsolutePathIsALocalFile", "/opt/ventaro/doc/update 12.pdf",
                  QUrl::fromLocalFile("/opt/ventaro/doc/update 12.pdf")},
        OpenCase {"RelativePathIsUnderTheCurrentFolder", "doc/readme.txt",
                  QUrl::fromLocalFile(QDir::current().absoluteFilePath("doc/readme.txt"))},
        OpenCase {"TextWithoutSchemeIsAFile", "www.ventaro.ro",
                  QUrl::fromLocalFile(QDir::current().absoluteFilePath("www.ventaro.ro"))}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

} // namespace

#include "WindowUtilitiesTest.moc"
