#pragma once

#include "update/ui/Form1Events.h"
#include "update/ui/KeyPreview.h"
#include "update/ui/SkinFaces.h"
#include "update/ui/TitleCaption.h"
#include "update/ui/win32/ProgressBar.h"
#include "update/ui/win32/SkinBitmaps.h"

#include "update/startup/UpdaterView.h"

#include <windows.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The updater's main window on Win32: a popup without frame or title bar, titled
// "Update ORVEX", shaped by a region made from the magenta pixels of its composed skin (made
// anew on every change of its size or of the panels shown). The skin's pictures (background,
// icon, the faces of the picture buttons, the focus frames) are drawn by the window itself,
// which takes their mouse; the texts and controls are child windows at their places in twips,
// each with its control identifier (Form1ControlId) and its text, so that a program outside
// reads them with GetWindowText. The keyboard twins Command1 and Command2 and the text box of
// the typed characters, txtDebug, lie in Frame1 below the window's bottom edge.
//
// Every key typed on the window passes its key preview (KeyPreview) before the element with
// the focus; the message loop hands them over (PreviewMessage). The events of the elements go
// to the logic through Form1Events.
class Form1 : public UpdaterView {
public:
    Form1();
    ~Form1() override;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // The elements act on these events from now on.
    void Attach(Form1Events& events);

    HWND Handle() const { return window_; }
    // The child window of an element; none for the pictures the window draws itself.
    HWND Child(std::string_view name) const;
    const SkinFaces& Faces() const { return faces_; }
    const KeyPreview& Keys() const { return keys_; }
    // How long the self-closing box stays; the logic's own time unless replaced (tests).
    void ReplaceTimedMessageDuration(std::chrono::milliseconds shown) { timedMessageDuration_ = shown; }

    // The key preview, Tab and the access keys of the window; true for a message dealt with.
    bool PreviewMessage(MSG& message);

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

private:
    // What the mouse acts on: a picture the window draws, or a drag area.
    struct Target {
        enum class Kind { None, Button, Minimize, Close, Settings, Drag } kind = Kind::None;
        FaceButton button = FaceButton::Update;
        DragArea area = DragArea::Background;
        std::string_view name;
    };

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildElements();
    HWND MakeChild(std::string_view name, const wchar_t* windowClass, DWORD style);
    void Compose();
    void RebuildRegion();
    void Paint();
    void DrawLabel(const DRAWITEMSTRUCT& item);
    LRESULT Colour(HDC context, HWND control);
    void Command(HWND control, int code);
    Target TargetAt(POINT point) const;
    void MouseMoved(POINT point, WPARAM buttons);
    void MousePressed(POINT point);
    void MouseReleased(POINT point);
    void Act(SkinAction action);
    void ShowFaces();
    void KeyPressed(MSG& message, bool& dealtWith);
    // The controls Tab goes through now, in its order: those shown and enabled.
    std::vector<HWND> TabStops() const;
    void Tab(bool backwards);
    bool AccessKey(wchar_t character);
    void ShowTyped(const KeyPreview::Outcome& outcome);
    void ShowCaption();
    void FocusChanged(HWND control, bool focused);
    void KeepFocusOff(HWND element);
    bool Enabled(std::string_view name) const;
    HFONT FontOf(std::string_view name) const;
    HWND Window(Element element) const;

    HWND window_ = nullptr;
    Form1Events* events_ = nullptr;
    int filter_ = 0;
    SkinFaces faces_;
    KeyPreview keys_;
    TitleCaption caption_;
    std::optional<std::chrono::milliseconds> timedMessageDuration_;
    std::map<std::string, HWND, std::less<>> children_;
    std::map<int, HFONT> fonts_;
    HFONT bold_ = nullptr;
    std::unique_ptr<ProgressBar> progress_;
    Bitmap composed_;
    bool colorKeyed_ = false;
    bool placed_ = false;
    bool settingsVisible_ = true;
    bool activating_ = false;
    bool activatedBefore_ = false;
    bool pointerInside_ = false;
    HWND savedFocus_ = nullptr;
    Target captured_;
};

// The control identifier of an element's child window: its row in the main window's table of
// elements (Form1Elements), from 100.
int Form1ControlId(std::string_view name);
