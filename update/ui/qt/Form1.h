#pragma once

#include "update/ui/Form1Events.h"
#include "update/ui/KeyPreview.h"
#include "update/ui/SkinFaces.h"
#include "update/ui/TitleCaption.h"

#include "update/startup/UpdaterView.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class MnemonicLabel;
class PictureBox;
class ProgressBar;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct Installation;

// The updater's main window: frameless and skinned, see-through at the magenta of its skin,
// every element at its place in twips and named (objectName) as the logic names it. It is
// the view of the logic, and forwards the events of its elements to the logic's handlers:
// the faces to SkinFaces, the keys typed on it to KeyPreview, the controls to the logic's
// handlers (Form1Events).
//
// Every key typed on the window reaches the window before the element with the focus. The
// keyboard twins Command1 and Command2 and the text box of the typed characters, txtDebug,
// lie in Frame1 below the window's bottom edge: never seen, but shown, so that they take the
// focus and their access keys (Alt+U, Alt+I) work.
//
// Without a display (displayAvailable false) the window stands in for one while nothing needs
// to be seen; when the window or a box would have to be shown, it says so on stderr and ends
// the program as the exit action does.
class Form1 : public QWidget, public UpdaterView {
    Q_OBJECT
public:
    explicit Form1(bool displayAvailable = true);
    ~Form1() override;

    // The handlers act on the installation's updater from now on.
    void Attach(Installation& installation);

    // False, after the notice and the exit action, when there is no display to show what on.
    bool CanShow(const char* what);

    // How long the self-closing box stays; the logic's own time unless replaced (tests).
    void ReplaceTimedMessageDuration(std::chrono::milliseconds shown) { timedMessageDuration_ = shown; }

    const SkinFaces& Faces() const { return faces_; }
    const KeyPreview& Keys() const { return keys_; }

    void SetVisible(Element element, bool visible) override;
    bool IsVisible(Element element) const override;
    void SetText(Element element, const std::string& text) override;
    void SetEnabled(Element element, bool enabled) override;
    void SetChecked(Element element, bool checked) override;
    void SetFace(Face face, FacePicture picture) override;
    void SetWindowSize(int widthTwips, int heightTwips) override;
    void SetHeight(Element element, int heightTwips) override;
    void MakeColorKeyWindow() override;
    void DisableX() override;
    void SetProgressRange(std::int32_t minimum, std::int32_t maximum) override;
    void SetProgressPosition(std::int32_t position) override;
    void ClearList(Element list) override;
    void AddListLine(Element list, const std::string& line) override;
    int ListCount(Element list) const override;
    std::vector<std::string> ListLines(Element list) const override;
    void SelectListEntry(Element list, int index) override;
    int SelectedListEntry(Element list) const override;
    MessageAnswer ShowMessage(const MessageBoxText& message) override;
    void ShowTimedMessage(const MessageBoxText& message, int milliseconds) override;
    void SendWindowToBack() override;
    void BringWindowToFront() override;
    void SetWindowEnabled(bool enabled) override;
    std::string BrowseForFolder(const std::string& prompt) override;
    void ShellOpen(const std::string& document) override;

protected:
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // An event hook on an element, removed with the window.
    void Hook(QObject& object, std::function<bool(QEvent&)> hook);
    void BuildElements();
    void BuildDebugPanel();
    void BuildHiddenFrame();
    void WireFaces();
    void WireButtonFace(FaceButton button, PictureBox* face, PictureBox* overlay);
    void WireDragAreas();
    void WireKeys();
    void WireControls();

    QWidget* Widget(Element element) const;
    QListWidget* List(Element list) const;
    void Act(SkinAction action);
    void ShowFaces();
    void RebuildMask();
    bool WindowEvent(QEvent& event);
    bool KeyTypedOnWindow(const QKeyEvent& key);
    void ShowTyped(const KeyPreview::Outcome& outcome);
    void ShowCaption();
    void KeepFocusOff(QWidget& element);

    bool displayAvailable_;
    std::unique_ptr<Form1Events> events_;
    SkinFaces faces_;
    KeyPreview keys_;
    TitleCaption caption_;
    // The typed-text box has the focus because it was moved there within the window (Tab).
    bool typedTextChosen_ = false;
    std::optional<std::chrono::milliseconds> timedMessageDuration_;
    bool colorKeyed_ = false;
    bool maskBeingBuilt_ = false;
    bool placed_ = false;
    bool inputBlocked_ = false;
    std::map<Element, QWidget*> elements_;
    std::vector<QObject*> hooks_;

    PictureBox* ImgMain = nullptr;
    PictureBox* Image1 = nullptr;
    MnemonicLabel* UpdateCaption = nullptr;
    PictureBox* imgMin = nullptr;
    PictureBox* imgClose = nullptr;
    PictureBox* imgSettings = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstUpdate = nullptr;
    QPlainTextEdit* txtInfo = nullptr;
    QLabel* lblLink = nullptr;
    QCheckBox* chkCheck1 = nullptr;
    ProgressBar* ProgressBar1 = nullptr;
    QLabel* lblStep = nullptr;
    QLabel* statUp = nullptr;
    QLabel* Label5 = nullptr;
    PictureBox* imgUpdate = nullptr;
    PictureBox* UpdateFocus = nullptr;
    MnemonicLabel* lblUpdate = nullptr;
    PictureBox* pxUpdate = nullptr;
    PictureBox* imgIesire = nullptr;
    PictureBox* IesireFocus = nullptr;
    MnemonicLabel* Label4 = nullptr;
    PictureBox* pxIesire = nullptr;
    QWidget* Picture4 = nullptr;
    QLabel* lblDebugger = nullptr;
    QLabel* lblUpdateVersion = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* chkArray = nullptr;
    QCheckBox* chkScrollList = nullptr;
    QPushButton* cmdCommand6 = nullptr;
    QPushButton* cmdCommand3 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* txtDebug = nullptr;
};
