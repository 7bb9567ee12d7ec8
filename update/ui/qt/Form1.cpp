#include "update/ui/qt/Form1.h"

#include "update/ui/qt/BrowseForFolder.h"
#include "update/ui/qt/ColorKeyWindow.h"
#include "update/ui/qt/DisableX.h"
#include "update/ui/qt/EventHook.h"
#include "update/ui/UpdaterEvents.h"
#include "update/ui/WindowLayout.h"
#include "update/ui/qt/MessageBoxes.h"
#include "update/ui/qt/MnemonicLabel.h"
#include "update/ui/qt/PictureBox.h"
#include "update/ui/qt/ProgressBar.h"
#include "update/ui/qt/ShellOpen.h"
#include "update/ui/qt/SkinPalette.h"
#include "update/ui/qt/SystemText.h"
#include "update/ui/qt/Twips.h"
#include "update/ui/qt/WindowMove.h"

#include "update/install/Installation.h"
#include "update/startup/WindowGeometry.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cstdio>

namespace {

QString Named(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

KeyStroke::Kind KindOf(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyStroke::Kind::Enter;
    case Qt::Key_Backspace:
        return KeyStroke::Kind::Backspace;
    case Qt::Key_Escape:
        return KeyStroke::Kind::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyStroke::Kind::Tab;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return KeyStroke::Kind::Arrow;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_unknown:
        return KeyStroke::Kind::Modifier;
    default:
        // An accent that waits for its letter types with the letter.
        bool deadKey = key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
        return deadKey ? KeyStroke::Kind::Modifier : KeyStroke::Kind::Other;
    }
}

KeyStroke StrokeOf(const QKeyEvent& key)
{
    // Qt's codes of the keys of the ASCII range are their characters, letters in upper case.
    bool ascii = key.key() >= Qt::Key_Space && key.key() <= Qt::Key_AsciiTilde;
    return {.kind = KindOf(key.key()),
            .text = SystemBytes(key.text()),
            .asciiKey = ascii ? static_cast<char>(key.key()) : '\0',
            .alt = key.modifiers().testFlag(Qt::AltModifier),
            .control = key.modifiers().testFlag(Qt::ControlModifier),
            .meta = key.modifiers().testFlag(Qt::MetaModifier)};
}

} // namespace

Form1::Form1(bool displayAvailable)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint)
    , displayAvailable_(displayAvailable)
{
    setObjectName("Form1");
    setWindowTitle("Update ORVEX");
    BuildElements();
    resize(Pixels(WindowWidth), Pixels(WindowHeight));
    for (Element element : {Element::UpdateCaption, Element::Label1, Element::Label2, Element::Label5,
                            Element::lblStep, Element::statUp, Element::lblUpdateVersion, Element::lblPath,
                            Element::lblLink, Element::txtInfo, Element::Picture1, Element::Picture4,
                            Element::cntSettings, Element::imgSettings, Element::chkCheck1, Element::chkArray,
                            Element::chkScrollList, Element::lstUpdate, Element::List1, Element::List2,
                            Element::Command1, Element::Command2})
        elements_[element] = findChild<QWidget*>(QString::fromStdString(ElementName(element)));
    // The keys typed on the window and the input it refuses while disabled pass its window
    // first, before any element sees them.
    create();
    Hook(*windowHandle(), [this](QEvent& event) { return WindowEvent(event); });
    ShowFaces();
}

Form1::~Form1()
{
    // The elements outlive this part of the window, and their last events (the focus leaving
    // them) must not reach its handlers.
    qDeleteAll(hooks_);
    for (QObject* element : findChildren<QObject*>())
        QObject::disconnect(element, nullptr, this, nullptr);
}

void Form1::Hook(QObject& object, std::function<bool(QEvent&)> hook)
{
    hooks_.push_back(InstallEventHook(object, std::move(hook)));
}

void Form1::Attach(Installation& installation)
{
    events_ = std::make_unique<UpdaterEvents>(installation);
    keys_ = KeyPreview(events_->AccessWord());
    WireFaces();
    WireDragAreas();
    WireKeys();
    WireControls();
}

bool Form1::CanShow(const char* what)
{
    if (displayAvailable_)
        return true;
    std::fprintf(stderr, "update.exe: no display to show %s on; ending as Exit does.\n", what);
    events_->ExitAction();
    return false;
}

void Form1::Act(SkinAction action)
{
    switch (action) {
    case SkinAction::RunUpdate:
        events_->RunUpdate();
        break;
    case SkinAction::ExitAction:
        events_->ExitAction();
        break;
    case SkinAction::Minimize:
        showMinimized();
        break;
    case SkinAction::FocusCommand1:
        Command1->setFocus(Qt::MouseFocusReason);
        break;
    case SkinAction::FocusCommand2:
        Command2->setFocus(Qt::MouseFocusReason);
        break;
    case SkinAction::None:
        break;
    }
}

void Form1::ShowFaces()
{
    ButtonFace update = faces_.Face(FaceButton::Update);
    ButtonFace exit = faces_.Face(FaceButton::Exit);
    imgUpdate->SetPicture(Named(PictureOf(update)));
    imgIesire->SetPicture(Named(PictureOf(exit)));
    imgMin->SetPicture(Named(MinimizePicture(faces_.Minimize())));
    imgClose->SetPicture(Named(ClosePicture(faces_.Close())));
    UpdateFocus->setVisible(faces_.FocusFrameShown(FaceButton::Update));
    IesireFocus->setVisible(faces_.FocusFrameShown(FaceButton::Exit));
    imgUpdate->SetActing(update != ButtonFace::Disabled);
    imgIesire->SetActing(exit != ButtonFace::Disabled);
    imgClose->SetActing(Command2->isEnabled());
    QPalette captions = lblUpdate->palette();
    captions.setColor(QPalette::WindowText, update == ButtonFace::Disabled ? SkinColor::DisabledInk : SkinColor::Ink);
    lblUpdate->setPalette(captions);
    captions.setColor(QPalette::WindowText, exit == ButtonFace::Disabled ? SkinColor::DisabledInk : SkinColor::Ink);
    Label4->setPalette(captions);
}

void Form1::WireButtonFace(FaceButton button, PictureBox* face, PictureBox* overlay)
{
    QPushButton* twin = button == FaceButton::Update ? Command1 : Command2;
    for (PictureBox* box : {face, overlay}) {
        connect(box, &PictureBox::Pressed, this, [this, button] {
            SkinAction action = faces_.ButtonPressed(button);
            ShowFaces();
            Act(action);
        });
        connect(box, &PictureBox::Moved, this, [this, button](Qt::MouseButtons buttons) {
            faces_.ButtonMoved(button, buttons == Qt::LeftButton, events_->SettingsPanelMode());
            ShowFaces();
        });
        connect(box, &PictureBox::Released, this, [this, button] {
            faces_.ButtonReleased(button);
            ShowFaces();
        });
        connect(box, &PictureBox::Clicked, this,
                [this, button, twin] { Act(SkinFaces::ButtonClicked(button, twin->isEnabled())); });
    }
}

void Form1::WireFaces()
{
    WireButtonFace(FaceButton::Update, imgUpdate, pxUpdate);
    WireButtonFace(FaceButton::Exit, imgIesire, pxIesire);
    connect(imgMin, &PictureBox::Pressed, this, [this] { faces_.MinimizePressed(); ShowFaces(); });
    connect(imgMin, &PictureBox::Moved, this, [this] { faces_.MinimizeMoved(); ShowFaces(); });
    connect(imgMin, &PictureBox::Released, this, [this] { faces_.MinimizeReleased(); ShowFaces(); });
    connect(imgMin, &PictureBox::Clicked, this, [this] { Act(SkinFaces::MinimizeClicked()); });
    connect(imgClose, &PictureBox::Pressed, this, [this] { faces_.ClosePressed(Command2->isEnabled()); ShowFaces(); });
    connect(imgClose, &PictureBox::Moved, this, [this] { faces_.CloseMoved(Command2->isEnabled()); ShowFaces(); });
    connect(imgClose, &PictureBox::Released, this, [this] { faces_.CloseReleased(); ShowFaces(); });
    connect(imgClose, &PictureBox::Clicked, this, [this] { Act(SkinFaces::CloseClicked(Command2->isEnabled())); });
    connect(imgSettings, &PictureBox::Clicked, this, [this] { events_->SettingsClicked(); });
}

void Form1::WireDragAreas()
{
    for (auto [name, area] : Form1DragAreas()) {
        QWidget* widget = findChild<QWidget*>(Named(name));
        widget->setMouseTracking(true);
        Hook(*widget, [this, area](QEvent& event) {
            if (event.type() != QEvent::MouseMove)
                return false;
            WindowMove(*this, static_cast<QMouseEvent&>(event));
            faces_.DragAreaMoved(area);
            ShowFaces();
            return false;
        });
    }
}

void Form1::WireKeys()
{
    const std::pair<QPushButton*, FaceButton> twins[] = {{Command1, FaceButton::Update}, {Command2, FaceButton::Exit}};
    for (auto [twin, button] : twins) {
        Hook(*twin, [this, button](QEvent& event) {
            bool keyEvent = event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
            const auto* key = keyEvent ? static_cast<const QKeyEvent*>(&event) : nullptr;
            if (event.type() == QEvent::FocusIn || event.type() == QEvent::FocusOut)
                faces_.TwinFocusChanged(button, event.type() == QEvent::FocusIn);
            else if (!key || key->isAutoRepeat())
                return false;
            else if (event.type() == QEvent::KeyPress && key->key() == Qt::Key_Space)
                faces_.TwinSpaceDown(button);
            else if (event.type() == QEvent::KeyRelease)
                faces_.TwinKeyUp(button);
            else
                return false;
            ShowFaces();
            return false;
        });
    }
    Hook(*txtDebug, [this](QEvent& event) {
        if (event.type() != QEvent::FocusIn && event.type() != QEvent::FocusOut)
            return false;
        bool focusIn = event.type() == QEvent::FocusIn;
        Qt::FocusReason reason = static_cast<QFocusEvent&>(event).reason();
        bool activation = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (!activation)
            typedTextChosen_ = focusIn;
        // A window that had no focused control yet hands the focus, once it becomes active,
        // to the first control that takes it: during a run, this box. Nobody put it there.
        if (focusIn && activation && !typedTextChosen_)
            setFocus(Qt::OtherFocusReason);
        caption_.TypedTextFocus(focusIn, activation ? TitleCaption::FocusMove::WindowActivation
                                                    : TitleCaption::FocusMove::WithinWindow);
        ShowCaption();
        return false;
    });
}

void Form1::WireControls()
{
    Form1Events& events = *events_;
    connect(Command1, &QPushButton::clicked, this, [&events] { events.RunUpdate(); });
    connect(Command2, &QPushButton::clicked, this, [&events] { events.ExitAction(); });
    // The details follow every change of the selected entry, by the mouse or the keys.
    connect(lstUpdate, &QListWidget::itemSelectionChanged, this, [&events] { events.SelectionChanged(); });
    Hook(*lblLink, [&events](QEvent& event) {
        if (event.type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent&>(event).button() == Qt::LeftButton)
            events.LinkClicked();
        return false;
    });
    connect(chkCheck1, &QCheckBox::toggled, this, [&events](bool ticked) { events.LocalUpdateTicked(ticked); });
    connect(chkArray, &QCheckBox::toggled, this, [&events](bool ticked) { events.MovedFilesTicked(ticked); });
    connect(chkScrollList, &QCheckBox::toggled, this, [&events](bool ticked) { events.ScrollListTicked(ticked); });
    connect(cmdCommand6, &QPushButton::clicked, this, [&events] { events.HideClicked(); });
    connect(cmdCommand3, &QPushButton::clicked, this, [&events] { events.EndClicked(); });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this, &events](QListWidgetItem* item) { events.List1DoubleClicked(List1->row(item)); });
    connect(List2, &QListWidget::itemDoubleClicked, this,
            [this, &events](QListWidgetItem* item) { events.List2DoubleClicked(List2->row(item)); });
}

bool Form1::WindowEvent(QEvent& event)
{
    if (inputBlocked_ && IsInput(event.type()))
        return true;
    if (event.type() == QEvent::KeyPress && events_)
        return KeyTypedOnWindow(static_cast<QKeyEvent&>(event));
    return false;
}

bool Form1::KeyTypedOnWindow(const QKeyEvent& key)
{
    KeyStroke stroke = StrokeOf(key);
    QWidget* focused = focusWidget();
    KeyPreview::Outcome outcome = keys_.Pressed(stroke, Command1->isEnabled());
    if (!IsEnter(stroke)) {
        ShowTyped(outcome);
        return false;
    }
    // Enter: a focused twin's own click, else the run when it is the first key; never both.
    if (focused == Command1 || focused == Command2)
        outcome.startRun = false;
    ShowTyped(outcome);
    if (focused == Command1)
        events_->RunUpdate();
    else if (focused == Command2)
        events_->ExitAction();
    return true;
}

void Form1::ShowTyped(const KeyPreview::Outcome& outcome)
{
    txtDebug->setText(ShownText(keys_.TypedBuffer()));
    if (outcome.startRun)
        events_->RunUpdate();
    if (outcome.openDebugView)
        events_->DebugViewOpened();
}

void Form1::ShowCaption()
{
    UpdateCaption->setText(ShownText(caption_.Shown()));
}

void Form1::leaveEvent(QEvent*)
{
    faces_.PointerLeftWindow();
    ShowFaces();
}

void Form1::showEvent(QShowEvent*)
{
    RebuildMask();
}

void Form1::RebuildMask()
{
    // Grabbing a hidden window shows it for the grab, which shows it again here.
    if (!colorKeyed_ || maskBeingBuilt_)
        return;
    maskBeingBuilt_ = true;
    ::MakeColorKeyWindow(*this);
    maskBeingBuilt_ = false;
}

QWidget* Form1::Widget(Element element) const
{
    auto found = elements_.find(element);
    return found == elements_.end() ? nullptr : found->second;
}

QListWidget* Form1::List(Element list) const
{
    return qobject_cast<QListWidget*>(Widget(list));
}

void Form1::SetVisible(Element element, bool visible)
{
    if (element == Element::Form1) {
        if (!visible) {
            hide();
            return;
        }
        if (!CanShow("the update window"))
            return;
        if (!placed_) {
            // Centred on the screen when first shown.
            placed_ = true;
            QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
            move(screen.center() - rect().center());
        }
        show();
        raise();
        activateWindow();
        return;
    }
    QWidget* widget = Widget(element);
    if (!widget)
        return;
    if (!visible)
        KeepFocusOff(*widget);
    widget->setVisible(visible);
    if (element == Element::Picture4 || element == Element::cntSettings)
        RebuildMask();
}

void Form1::KeepFocusOff(QWidget& element)
{
    // Qt passes the focus of a control being disabled or hidden on along the tab order,
    // where during a run only the typed-text box is left, whose focus would hide the run's
    // progress in the caption: the window keeps the focus instead, and Tab goes on from it.
    QWidget* focused = focusWidget();
    if (focused && (focused == &element || element.isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
}

bool Form1::IsVisible(Element element) const
{
    if (element == Element::Form1)
        return isVisible();
    QWidget* widget = Widget(element);
    return widget && !widget->isHidden();
}

void Form1::SetText(Element element, const std::string& text)
{
    if (element == Element::UpdateCaption) {
        caption_.Set(text);
        ShowCaption();
        return;
    }
    QWidget* widget = Widget(element);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(ShownText(text));
    else if (auto* details = qobject_cast<QPlainTextEdit*>(widget))
        details->setPlainText(ShownText(text).replace("\r\n", "\n"));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(ShownText(text));
}

void Form1::SetEnabled(Element element, bool enabled)
{
    if (QWidget* widget = Widget(element)) {
        if (!enabled)
            KeepFocusOff(*widget);
        widget->setEnabled(enabled);
    }
    ShowFaces();
}

void Form1::SetChecked(Element element, bool checked)
{
    if (auto* box = qobject_cast<QAbstractButton*>(Widget(element))) {
        QSignalBlocker quiet(box);
        box->setChecked(checked);
    }
}

void Form1::SetFace(Face face, FacePicture picture)
{
    faces_.SetFaceEnabled(face == Face::imgUpdate ? FaceButton::Update : FaceButton::Exit, picture != FacePicture::i_dis);
    ShowFaces();
}

void Form1::SetWindowSize(int widthTwips, int heightTwips)
{
    resize(Pixels(widthTwips), Pixels(heightTwips));
    RebuildMask();
}

void Form1::SetHeight(Element element, int heightTwips)
{
    if (QWidget* widget = Widget(element))
        widget->resize(widget->width(), Pixels(heightTwips));
    RebuildMask();
}

void Form1::MakeColorKeyWindow()
{
    colorKeyed_ = true;
    RebuildMask();
}

void Form1::DisableX()
{
    ::DisableX(*this);
}

void Form1::SetProgressRange(std::int32_t minimum, std::int32_t maximum)
{
    ProgressBar1->Properties().SetMin(minimum);
    ProgressBar1->Properties().SetMax(maximum);
}

void Form1::SetProgressPosition(std::int32_t position)
{
    ProgressBar1->Properties().SetPosition(position);
}

void Form1::ClearList(Element list)
{
    if (QListWidget* box = List(list)) {
        QSignalBlocker quiet(box);
        box->clear();
    }
}

void Form1::AddListLine(Element list, const std::string& line)
{
    if (QListWidget* box = List(list)) {
        QSignalBlocker quiet(box);
        box->addItem(ShownText(line));
    }
}

int Form1::ListCount(Element list) const
{
    QListWidget* box = List(list);
    return box ? box->count() : 0;
}

std::vector<std::string> Form1::ListLines(Element list) const
{
    std::vector<std::string> lines;
    if (QListWidget* box = List(list)) {
        for (int row = 0; row < box->count(); ++row)
            lines.push_back(SystemBytes(box->item(row)->text()));
    }
    return lines;
}

void Form1::SelectListEntry(Element list, int index)
{
    QListWidget* box = List(list);
    if (!box)
        return;
    QSignalBlocker quiet(box);
    if (index < 0 || index >= box->count()) {
        box->clearSelection();
        box->setCurrentRow(-1);
        return;
    }
    box->setCurrentRow(index);
    box->scrollToItem(box->item(index));
}

int Form1::SelectedListEntry(Element list) const
{
    QListWidget* box = List(list);
    if (!box || box->selectedItems().isEmpty())
        return -1;
    return box->row(box->selectedItems().front());
}

MessageAnswer Form1::ShowMessage(const MessageBoxText& message)
{
    if (!CanShow("a message box"))
        return MessageAnswer::No;
    return ShowMessageBox(message);
}

void Form1::ShowTimedMessage(const MessageBoxText& message, int milliseconds)
{
    if (CanShow("a message box"))
        ShowTimedMessageBox(message, timedMessageDuration_.value_or(std::chrono::milliseconds(milliseconds)));
}

void Form1::SendWindowToBack()
{
    lower();
}

void Form1::BringWindowToFront()
{
    raise();
    activateWindow();
}

void Form1::SetWindowEnabled(bool enabled)
{
    // The skin keeps its look: the window only stops taking input.
    inputBlocked_ = !enabled;
}

std::string Form1::BrowseForFolder(const std::string& prompt)
{
    if (!CanShow("the folder dialog"))
        return "";
    std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    return ::BrowseForFolder(ShownText(prompt), events_->FolderDialogStart(home));
}

void Form1::ShellOpen(const std::string& document)
{
    ::ShellOpen(document);
}
