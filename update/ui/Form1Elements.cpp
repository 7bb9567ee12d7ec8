// The elements of the main window at their places, in the order they lie on one another:
// the background lowest; of each picture button the face, then its focus frame, its caption
// and the overlay that takes the mouse.

#include "update/ui/Form1.h"

#include "update/ui/HandCursor.h"
#include "update/ui/MnemonicLabel.h"
#include "update/ui/PictureBox.h"
#include "update/ui/ProgressBar.h"
#include "update/ui/SkinColors.h"
#include "update/ui/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The font is given in pixels, so the texts keep to the places given in twips on a screen
// of any density.
constexpr const char* FontFamily = "Liberation Sans";
constexpr int TextPixels = 11;
// The narrow places: the link caption and the check boxes.
constexpr int SmallTextPixels = 10;
constexpr int CaptionPixels = 12;

template <typename Element>
Element* Make(QWidget* parent, const char* name, QRect place)
{
    auto* element = new Element(parent);
    element->setObjectName(name);
    element->setGeometry(place);
    return element;
}

void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QWidget* Panel(QWidget* parent, const char* name, QRect place, const QColor& background)
{
    auto* panel = Make<QWidget>(parent, name, place);
    Colour(panel, QPalette::Window, background);
    panel->setAutoFillBackground(true);
    return panel;
}

QFrame* FrameLine(QWidget* parent, const char* name, QRect place)
{
    auto* line = Make<QFrame>(parent, name, place);
    line->setFrameStyle(QFrame::Box | QFrame::Plain);
    Colour(line, QPalette::WindowText, SkinColor::Line);
    return line;
}

template <typename Label = QLabel>
Label* Text(QWidget* parent, const char* name, QRect place, const QString& text)
{
    auto* label = Make<Label>(parent, name, place);
    // The texts of lists and folders are shown as they stand, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

PictureBox* Picture(QWidget* parent, const char* name, QRect place, const QString& picture)
{
    auto* box = Make<PictureBox>(parent, name, place);
    box->SetPicture(picture);
    return box;
}

void Sized(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

QListWidget* ListBox(QWidget* parent, const char* name, QRect place)
{
    auto* list = Make<QListWidget>(parent, name, place);
    // The list lies two pixels beyond its panel on the top and left, where the border of a
    // sunken list lay hidden: a border of the list's own colour keeps the first line whole.
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->setLineWidth(2);
    Colour(list, QPalette::WindowText, SkinColor::List);
    list->setUniformItemSizes(true);
    return list;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, QRect place, const QString& text)
{
    auto* box = Make<QCheckBox>(parent, name, place);
    box->setText(text);
    Sized(box, SmallTextPixels);
    return box;
}

} // namespace

void Form1::BuildElements()
{
    QFont font(FontFamily);
    font.setPixelSize(TextPixels);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SkinColor::Key);
    palette.setColor(QPalette::WindowText, SkinColor::Ink);
    palette.setColor(QPalette::Base, SkinColor::List);
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    ImgMain = Picture(this, "ImgMain", TwipsRect(0, 0, 9390, 5145), "ImgMain");
    Image1 = Picture(this, "Image1", TwipsRect(90, 120, 240, 240), "Image1");
    // Wide enough for "Update Ventaro [ Dezarhivez 100% ]": up to the title-bar buttons.
    UpdateCaption = Text<MnemonicLabel>(this, "UpdateCaption", TwipsRect(390, 150, 8650 - 390, 195), "Update Ventaro");
    imgMin = Picture(this, "imgMin", TwipsRect(8650, 90, 330, 315), "min_n");
    imgClose = Picture(this, "imgClose", TwipsRect(8980, 90, 330, 315), "close_n");
    imgSettings = Picture(this, "imgSettings", TwipsRect(9000, 480, 270, 270), "imgSettings");
    imgSettings->setToolTip("Setari actualizare locala");
    Label1 = Text(this, "Label1", TwipsRect(150, 570, 975, 285), "Nr. Update:");
    Label2 = Text(this, "Label2", TwipsRect(3180, 570, 1845, 285), "Detalii Update:");

    FrameLine(this, "Shape2", TwipsRect(120, 810, 9135, 2775));
    QWidget* Picture2 = Panel(this, "Picture2", TwipsRect(150, 840, 9075, 2715), SkinColor::List);
    lstUpdate = ListBox(Picture2, "lstUpdate", TwipsRect(-30, -30, 3075, 2760));
    Panel(Picture2, "Picture3", TwipsRect(3030, -120, 15, 3045), SkinColor::Line);
    txtInfo = Make<QPlainTextEdit>(Picture2, "txtInfo", TwipsRect(3060, 0, 6015, 2475));
    txtInfo->setReadOnly(true);
    txtInfo->setFrameShape(QFrame::NoFrame);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QWidget* Picture1 = Panel(Picture2, "Picture1", TwipsRect(3030, 2460, 6045, 255), SkinColor::List);
    Picture1->hide();
    Sized(Text(Picture1, "Label3", TwipsRect(60, 30, 1425, 225), "Mai multe detalii pe:"), SmallTextPixels);
    lblLink = Text(Picture1, "lblLink", TwipsRect(1530, 30, 4305, 255), "Update Info");
    Sized(lblLink, SmallTextPixels);
    Colour(lblLink, QPalette::WindowText, SkinColor::Link);
    HandCursor(*lblLink);

    QWidget* cntSettings = Panel(this, "cntSettings", TwipsRect(150, 840, 9075, 2715), SkinColor::List);
    cntSettings->hide();
    chkCheck1 = CheckBox(cntSettings, "chkCheck1", TwipsRect(90, 120, 1605, 255), "Actualizare locala");
    QLabel* lblPath = Text(cntSettings, "lblPath", TwipsRect(330, 480, 8535, 1905), "");
    lblPath->setWordWrap(true);

    FrameLine(this, "Shape1", TwipsRect(120, 3750, 9135, 255));
    ProgressBar1 = Make<ProgressBar>(this, "ProgressBar1", TwipsRect(135, 3765, 9105, 225));
    // As the window keeps the bar: no border, smooth, its colours, from 1 (the driver sets 0).
    ProgressBar1->Properties().LoadProperties({
        {"BorderStyle", std::int32_t {0}},
        {"Smooth", true},
        {"ForeColor", OleColor::Rgb(70, 153, 255)},
        {"BackColor", OleColor::Rgb(191, 219, 255)},
        {"Min", std::int32_t {1}},
    });
    lblStep = Text(this, "lblStep", TwipsRect(120, 4080, 7875, 225), "");
    statUp = Text(this, "statUp", TwipsRect(120, 4350, 7875, 225), "");
    Label5 = Text(this, "Label5", TwipsRect(120, 4620, 7875, 195), "");
    for (QLabel* status : {lblStep, statUp})
        Sized(status, CaptionPixels);

    auto button = [this](const char* face, const char* focus, const char* caption, const char* overlay, int top,
                         const QString& text, PictureBox*& faceBox, PictureBox*& focusBox, MnemonicLabel*& captionLabel,
                         PictureBox*& overlayBox) {
        faceBox = Picture(this, face, TwipsRect(8070, top, 1185, 375), "i_n");
        focusBox = Picture(this, focus, TwipsRect(8070, top, 1185, 375), "focus");
        focusBox->hide();
        // The caption over the whole face, its text centred where the twips place it.
        captionLabel = Text<MnemonicLabel>(this, caption, TwipsRect(8070, top, 1185, 375), text);
        captionLabel->setAlignment(Qt::AlignCenter);
        Sized(captionLabel, CaptionPixels);
        overlayBox = Picture(this, overlay, TwipsRect(8040, top, 1245, 375), "");
    };
    button("imgUpdate", "UpdateFocus", "lblUpdate", "pxUpdate", 4140, "&Update", imgUpdate, UpdateFocus, lblUpdate,
           pxUpdate);
    button("imgIesire", "IesireFocus", "Label4", "pxIesire", 4590, "&Iesire", imgIesire, IesireFocus, Label4, pxIesire);
    imgUpdate->AccessibleAsButton("Update");
    imgIesire->AccessibleAsButton("Iesire");
    imgMin->AccessibleAsButton("Minimizare");
    imgClose->AccessibleAsButton("Inchidere");
    imgSettings->AccessibleAsButton("Setari actualizare locala");

    BuildDebugPanel();
    BuildHiddenFrame();
}

void Form1::BuildDebugPanel()
{
    Picture4 = Panel(this, "Picture4", TwipsRect(9390, 30, 5295, 6735), SkinColor::Panel);
    Picture4->hide();
    lblDebugger = Text(Picture4, "lblDebugger", TwipsRect(30, 30, 5355, 255), "Debug");
    QFont heading = lblDebugger->font();
    heading.setBold(true);
    lblDebugger->setFont(heading);
    lblUpdateVersion = Text(Picture4, "lblUpdateVersion", TwipsRect(3990, 60, 1185, 195), "Ver. ??.??.??.??");
    Sized(lblUpdateVersion, SmallTextPixels);
    List1 = ListBox(Picture4, "List1", TwipsRect(-30, 240, 5325, 4320));
    List1->hide();
    chkArray = CheckBox(Picture4, "chkArray", TwipsRect(60, 4620, 1155, 225), "Moved Files");
    chkScrollList = CheckBox(Picture4, "chkScrollList", TwipsRect(4230, 4620, 1215, 225), "Scroll List");
    chkScrollList->setChecked(true);
    cmdCommand6 = Make<QPushButton>(Picture4, "cmdCommand6", TwipsRect(3930, 4950, 630, 330));
    cmdCommand6->setText("Hide");
    cmdCommand3 = Make<QPushButton>(Picture4, "cmdCommand3", TwipsRect(4590, 4950, 630, 330));
    cmdCommand3->setText("End");
    for (QPushButton* command : {cmdCommand6, cmdCommand3}) {
        command->setAutoDefault(false);
        Sized(command, SmallTextPixels);
    }
    List2 = ListBox(Picture4, "List2", TwipsRect(-30, 5340, 5325, 1395));
    List2->hide();
}

void Form1::BuildHiddenFrame()
{
    QWidget* Frame1 = Panel(this, "Frame1", TwipsRect(30, 7050, 5535, 1245), SkinColor::Key);
    Command1 = Make<QPushButton>(Frame1, "Command1", TwipsRect(90, 780, 1185, 375));
    Command1->setText("&Update");
    Command2 = Make<QPushButton>(Frame1, "Command2", TwipsRect(1320, 780, 1185, 375));
    Command2->setText("&Iesire");
    for (QPushButton* twin : {Command1, Command2}) {
        // Enter on a twin is its click through the window's keys, once.
        twin->setAutoDefault(false);
        twin->setFocusPolicy(Qt::StrongFocus);
    }
    txtDebug = Make<QLineEdit>(Frame1, "txtDebug", TwipsRect(4920, 870, 150, 285));
    txtDebug->setReadOnly(true);

    // Tab goes round the list, the two twins and the typed text; the settings and the debug
    // panel follow while they are shown. The details take the focus only from the mouse.
    txtInfo->setFocusPolicy(Qt::ClickFocus);
    QWidget* order[] = {lstUpdate, Command1, Command2, txtDebug, chkCheck1, List1, chkArray, chkScrollList,
                        cmdCommand6, cmdCommand3, List2};
    for (size_t next = 1; next < std::size(order); ++next)
        QWidget::setTabOrder(order[next - 1], order[next]);
}
