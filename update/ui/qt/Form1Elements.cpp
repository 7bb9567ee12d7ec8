// The elements of the main window at their places, in the order they lie on one another:
// the background lowest; of each picture button the face, then its focus frame, its caption
// and the overlay that takes the mouse.

#include "update/ui/qt/Form1.h"

#include "update/ui/qt/HandCursor.h"
#include "update/ui/qt/MnemonicLabel.h"
#include "update/ui/qt/PictureBox.h"
#include "update/ui/qt/ProgressBar.h"
#include "update/ui/qt/SkinPalette.h"
#include "update/ui/qt/Twips.h"

#include "update/ui/WindowLayout.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString DesignText(const char* name)
{
    return Latin1(Form1Element(name).text);
}

void Sized(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

// The element at its place, in the size of text it is laid out with.
template <typename Element>
Element* Make(QWidget* parent, const char* name)
{
    const LaidElement& laid = Form1Element(name);
    auto* element = new Element(parent);
    element->setObjectName(name);
    element->setGeometry(PixelRect(laid.place));
    if (laid.textSize != TextSize::Normal)
        Sized(element, TextPixels(laid.textSize));
    return element;
}

void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QWidget* Panel(QWidget* parent, const char* name, const QColor& background)
{
    auto* panel = Make<QWidget>(parent, name);
    Colour(panel, QPalette::Window, background);
    panel->setAutoFillBackground(true);
    return panel;
}

QFrame* FrameLine(QWidget* parent, const char* name)
{
    auto* line = Make<QFrame>(parent, name);
    line->setFrameStyle(QFrame::Box | QFrame::Plain);
    Colour(line, QPalette::WindowText, SkinColor::Line);
    return line;
}

template <typename Label = QLabel>
Label* Text(QWidget* parent, const char* name)
{
    auto* label = Make<Label>(parent, name);
    // The texts of lists and folders are shown as they stand, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(DesignText(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

PictureBox* Picture(QWidget* parent, const char* name, const QString& picture)
{
    auto* box = Make<PictureBox>(parent, name);
    box->SetPicture(picture);
    return box;
}

QListWidget* ListBox(QWidget* parent, const char* name)
{
    auto* list = Make<QListWidget>(parent, name);
    // The list lies two pixels beyond its panel on the top and left, where the border of a
    // sunken list lay hidden: a border of the list's own colour keeps the first line whole.
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->setLineWidth(2);
    Colour(list, QPalette::WindowText, SkinColor::List);
    list->setUniformItemSizes(true);
    return list;
}

QCheckBox* CheckBox(QWidget* parent, const char* name)
{
    auto* box = Make<QCheckBox>(parent, name);
    box->setText(DesignText(name));
    return box;
}

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = Make<QPushButton>(parent, name);
    button->setText(DesignText(name));
    return button;
}

} // namespace

void Form1::BuildElements()
{
    QFont font(FontFamily);
    font.setPixelSize(TextPixels(TextSize::Normal));
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SkinColor::Key);
    palette.setColor(QPalette::WindowText, SkinColor::Ink);
    palette.setColor(QPalette::Base, SkinColor::List);
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    ImgMain = Picture(this, "ImgMain", "ImgMain");
    Image1 = Picture(this, "Image1", "Image1");
    UpdateCaption = Text<MnemonicLabel>(this, "UpdateCaption");
    imgMin = Picture(this, "imgMin", "min_n");
    imgClose = Picture(this, "imgClose", "close_n");
    imgSettings = Picture(this, "imgSettings", "imgSettings");
    imgSettings->setToolTip(DesignText("imgSettings"));
    Label1 = Text(this, "Label1");
    Label2 = Text(this, "Label2");

    FrameLine(this, "Shape2");
    QWidget* Picture2 = Panel(this, "Picture2", SkinColor::List);
    lstUpdate = ListBox(Picture2, "lstUpdate");
    Panel(Picture2, "Picture3", SkinColor::Line);
    txtInfo = Make<QPlainTextEdit>(Picture2, "txtInfo");
    txtInfo->setReadOnly(true);
    txtInfo->setFrameShape(QFrame::NoFrame);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QWidget* Picture1 = Panel(Picture2, "Picture1", SkinColor::List);
    Picture1->hide();
    Text(Picture1, "Label3");
    lblLink = Text(Picture1, "lblLink");
    Colour(lblLink, QPalette::WindowText, SkinColor::Link);
    HandCursor(*lblLink);

    QWidget* cntSettings = Panel(this, "cntSettings", SkinColor::List);
    cntSettings->hide();
    chkCheck1 = CheckBox(cntSettings, "chkCheck1");
    QLabel* lblPath = Text(cntSettings, "lblPath");
    lblPath->setWordWrap(true);

    FrameLine(this, "Shape1");
    ProgressBar1 = Make<ProgressBar>(this, "ProgressBar1");
    // As the window keeps the bar: no border, smooth, its colours, from 1 (the driver sets 0).
    ProgressBar1->Properties().LoadProperties({
        {"BorderStyle", std::int32_t {0}},
        {"Smooth", true},
        {"ForeColor", OleColor::Rgb(70, 153, 255)},
        {"BackColor", OleColor::Rgb(191, 219, 255)},
        {"Min", std::int32_t {1}},
    });
    lblStep = Text(this, "lblStep");
    statUp = Text(this, "statUp");
    Label5 = Text(this, "Label5");

    auto button = [this](const char* face, const char* focus, const char* caption, const char* overlay,
                         PictureBox*& faceBox, PictureBox*& focusBox, MnemonicLabel*& captionLabel,
                         PictureBox*& overlayBox) {
        faceBox = Picture(this, face, "i_n");
        focusBox = Picture(this, focus, "focus");
        focusBox->hide();
        captionLabel = Text<MnemonicLabel>(this, caption);
        captionLabel->setAlignment(Qt::AlignCenter);
        overlayBox = Picture(this, overlay, "");
    };
    button("imgUpdate", "UpdateFocus", "lblUpdate", "pxUpdate", imgUpdate, UpdateFocus, lblUpdate, pxUpdate);
    button("imgIesire", "IesireFocus", "Label4", "pxIesire", imgIesire, IesireFocus, Label4, pxIesire);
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
    Picture4 = Panel(this, "Picture4", SkinColor::Panel);
    Picture4->hide();
    lblDebugger = Text(Picture4, "lblDebugger");
    QFont heading = lblDebugger->font();
    heading.setBold(true);
    lblDebugger->setFont(heading);
    lblUpdateVersion = Text(Picture4, "lblUpdateVersion");
    List1 = ListBox(Picture4, "List1");
    List1->hide();
    chkArray = CheckBox(Picture4, "chkArray");
    chkScrollList = CheckBox(Picture4, "chkScrollList");
    chkScrollList->setChecked(true);
    cmdCommand6 = Button(Picture4, "cmdCommand6");
    cmdCommand3 = Button(Picture4, "cmdCommand3");
    for (QPushButton* command : {cmdCommand6, cmdCommand3})
        command->setAutoDefault(false);
    List2 = ListBox(Picture4, "List2");
    List2->hide();
}

void Form1::BuildHiddenFrame()
{
    QWidget* Frame1 = Panel(this, "Frame1", SkinColor::Key);
    Command1 = Button(Frame1, "Command1");
    Command2 = Button(Frame1, "Command2");
    for (QPushButton* twin : {Command1, Command2}) {
        // Enter on a twin is its click through the window's keys, once.
        twin->setAutoDefault(false);
        twin->setFocusPolicy(Qt::StrongFocus);
    }
    txtDebug = Make<QLineEdit>(Frame1, "txtDebug");
    txtDebug->setReadOnly(true);

    txtInfo->setFocusPolicy(Qt::ClickFocus);
    QWidget* previous = nullptr;
    for (std::string_view name : Form1TabOrder()) {
        auto* next = findChild<QWidget*>(Latin1(name));
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}
