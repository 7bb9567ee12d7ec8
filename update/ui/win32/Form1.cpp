#include "update/ui/win32/Form1.h"

#include "update/ui/ColorKey.h"
#include "update/ui/WindowLayout.h"
#include "update/ui/win32/FolderDialog.h"
#include "update/ui/win32/FormWindow.h"
#include "update/ui/win32/MessageBoxes.h"
#include "update/ui/win32/MessageLoop.h"
#include "update/ui/win32/Panel.h"

#include "update/startup/WindowGeometry.h"

#include "platform/win32/WideText.h"

#include <windowsx.h>

#include <algorithm>

namespace {

constexpr const wchar_t* WindowClass = L"VentaroForm1";

std::string_view NameOf(Element element)
{
    static std::map<Element, std::string> names;
    auto found = names.find(element);
    if (found == names.end())
        found = names.emplace(element, ElementName(element)).first;
    return found->second;
}

bool Contains(const PixelBox& box, POINT point)
{
    return point.x >= box.left && point.x < box.left + box.width && point.y >= box.top && point.y < box.top + box.height;
}

PixelBox InWindow(std::string_view name)
{
    return Pixels(Form1PlaceInWindow(name));
}

// The kind of a key on the keyboard, as the key preview tells them apart.
KeyStroke::Kind KindOf(WPARAM key)
{
    switch (key) {
    case VK_RETURN:
        return KeyStroke::Kind::Enter;
    case VK_BACK:
        return KeyStroke::Kind::Backspace;
    case VK_ESCAPE:
        return KeyStroke::Kind::Escape;
    case VK_TAB:
        return KeyStroke::Kind::Tab;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return KeyStroke::Kind::Arrow;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_PROCESSKEY:
        return KeyStroke::Kind::Modifier;
    default:
        return KeyStroke::Kind::Other;
    }
}

bool Down(int key)
{
    return GetKeyState(key) < 0;
}

// The character the key shows on the keyboard when it is one of the ASCII range (letters in
// upper case), else 0.
char AsciiKey(WPARAM key)
{
    UINT character = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_CHAR) & 0x7fff;
    return character >= 0x20 && character <= 0x7e ? static_cast<char>(character) : '\0';
}

} // namespace

Form1::Form1()
{
    static const bool registered = [] {
        WNDCLASSW form {};
        form.lpfnWndProc = Procedure;
        form.hInstance = GetModuleHandleW(nullptr);
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        form.lpszClassName = WindowClass;
        return RegisterClassW(&form) != 0;
    }();
    (void)registered;
    for (TextSize size : {TextSize::Normal, TextSize::Small, TextSize::Caption})
        fonts_[static_cast<int>(size)] = CreateFontW(-TextPixels(size), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                                     DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                                                     WideOfText(FontFamily).c_str());
    bold_ = CreateFontW(-TextPixels(TextSize::Normal), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                        WideOfText(FontFamily).c_str());
    // A popup: no frame, no title bar; the system menu and the minimize box stay for the
    // taskbar's menu and the minimize face.
    window_ = CreateWindowExW(0, WindowClass, L"Update ORVEX", WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                              CW_USEDEFAULT, CW_USEDEFAULT, Pixels(WindowWidth), Pixels(WindowHeight), nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    BuildElements();
    Compose();
    filter_ = AddMessageFilter([this](MSG& message) { return PreviewMessage(message); });
}

Form1::~Form1()
{
    RemoveMessageFilter(filter_);
    progress_.reset();
    if (window_)
        DestroyFormWindow(window_);
    for (auto& [size, font] : fonts_)
        DeleteObject(font);
    DeleteObject(bold_);
}

void Form1::Attach(Form1Events& events)
{
    events_ = &events;
    keys_ = KeyPreview(events.AccessWord());
}

HWND Form1::Child(std::string_view name) const
{
    auto found = children_.find(name);
    return found == children_.end() ? nullptr : found->second;
}

HWND Form1::Window(Element element) const
{
    if (element == Element::Form1)
        return window_;
    return Child(NameOf(element));
}

HFONT Form1::FontOf(std::string_view name) const
{
    if (name == "lblDebugger")
        return bold_;
    return fonts_.at(static_cast<int>(Form1Element(name).textSize));
}

bool Form1::Enabled(std::string_view name) const
{
    HWND child = Child(name);
    return child && IsWindowEnabled(child);
}

LRESULT CALLBACK Form1::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* form = static_cast<Form1*>(FormOfWindow(window, message, lParam));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    form->window_ = window;
    return form->Handle(message, wParam, lParam);
}

LRESULT Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_DRAWITEM:
        DrawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        return Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_COMMAND:
        if (lParam)
            Command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_SETCURSOR:
        if (GetPropW(reinterpret_cast<HWND>(wParam), L"VentaroLink")) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        MouseMoved({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        MousePressed({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        MouseReleased({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSELEAVE: {
        // Over one of the window's own controls the pointer is still on the window.
        POINT point;
        GetCursorPos(&point);
        HWND under = WindowFromPoint(point);
        pointerInside_ = false;
        if (under != window_ && IsChild(window_, under))
            return 0;
        faces_.PointerLeftWindow();
        ShowFaces();
        return 0;
    }
    case WM_ACTIVATE:
        // The window keeps its focused control over a change of the active window; focus
        // moves meanwhile are the activation's, nobody chose them.
        activating_ = true;
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focused = GetFocus();
            savedFocus_ = focused && IsChild(window_, focused) ? focused : nullptr;
        } else if (!activatedBefore_) {
            // A window that had no focused control yet hands the focus to the first control
            // of the tab order that takes it; during a run that is the typed text, which
            // nobody chose: the window keeps it.
            std::vector<HWND> stops = TabStops();
            SetFocus(stops.empty() || stops.front() == Child("txtDebug") ? window_ : stops.front());
        } else {
            SetFocus(savedFocus_ && IsWindow(savedFocus_) && IsWindowVisible(savedFocus_) ? savedFocus_ : window_);
        }
        activatedBefore_ = activatedBefore_ || LOWORD(wParam) != WA_INACTIVE;
        activating_ = false;
        return 0;
    case WM_SYSCOMMAND:
        // No close command, and no menu mode from Alt alone; minimizing and the rest stay.
        if ((wParam & 0xfff0) == SC_CLOSE || (wParam & 0xfff0) == SC_KEYMENU)
            return 0;
        break;
    case WM_CLOSE:
        // Nothing outside closes the window but the session's end.
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam && events_) {
            events_->SessionEnding();
            ExitProcess(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Form1::Compose()
{
    RECT client;
    GetClientRect(window_, &client);
    Bitmap composed(client.right, client.bottom, SkinRgb::Key);
    auto draw = [&composed](std::string_view name, std::string_view picture) {
        PixelBox place = InWindow(name);
        DrawOver(composed, SkinBitmap(picture), place.left, place.top);
    };
    draw("ImgMain", "ImgMain");
    draw("Image1", "Image1");
    draw("imgMin", MinimizePicture(faces_.Minimize()));
    draw("imgClose", ClosePicture(faces_.Close()));
    if (settingsVisible_)
        draw("imgSettings", "imgSettings");
    for (std::string_view line : {"Shape2", "Shape1"}) {
        PixelBox place = InWindow(line);
        OutlineBox(composed, place.left, place.top, place.width, place.height, SkinRgb::Line);
    }
    draw("imgUpdate", PictureOf(faces_.Face(FaceButton::Update)));
    if (faces_.FocusFrameShown(FaceButton::Update))
        draw("UpdateFocus", "focus");
    draw("imgIesire", PictureOf(faces_.Face(FaceButton::Exit)));
    if (faces_.FocusFrameShown(FaceButton::Exit))
        draw("IesireFocus", "focus");
    composed_ = std::move(composed);
}

void Form1::RebuildRegion()
{
    if (!colorKeyed_)
        return;
    // The skin's own pixels, and every panel shown over it (the debug panel lies where the
    // skin has none).
    std::vector<OpaqueRun> runs =
        OpaqueRuns(composed_.width, composed_.height, [this](int x, int y) { return composed_.At(x, y); });
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const OpaqueRun& run : runs) {
        HRGN row = CreateRectRgn(run.left, run.top, run.right, run.top + 1);
        CombineRgn(region, region, row, RGN_OR);
        DeleteObject(row);
    }
    for (std::string_view panel : {"Picture2", "cntSettings", "Picture4"}) {
        // Shown by its own style: the window itself may not be shown yet.
        HWND child = Child(panel);
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
        HRGN box = CreateRectRgnIndirect(&place);
        CombineRgn(region, region, box, RGN_OR);
        DeleteObject(box);
    }
    // The window owns the region from here on.
    SetWindowRgn(window_, region, TRUE);
}

void Form1::Paint()
{
    PAINTSTRUCT paint;
    HDC context = BeginPaint(window_, &paint);
    PaintBitmap(context, 0, 0, composed_, 0, 0, composed_.width, composed_.height);
    EndPaint(window_, &paint);
}

void Form1::DrawLabel(const DRAWITEMSTRUCT& item)
{
    HWND label = item.hwndItem;
    std::string_view name;
    for (auto& [childName, child] : children_)
        if (child == label)
            name = childName;
    RECT area = item.rcItem;
    HDC context = item.hDC;
    HWND parent = GetParent(label);
    if (parent == window_) {
        // The skin behind the text, as the window draws it.
        RECT place;
        GetWindowRect(label, &place);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
        PaintBitmap(context, 0, 0, composed_, place.left, place.top, area.right, area.bottom);
    } else {
        FillRect(context, &area, BrushOf(name == "lblDebugger" || name == "lblUpdateVersion" ? SkinRgb::Panel
                                                                                              : SkinRgb::List));
    }
    Rgb ink = SkinRgb::Ink;
    if (name == "lblLink")
        ink = SkinRgb::Link;
    else if (name == "lblUpdate" && faces_.Face(FaceButton::Update) == ButtonFace::Disabled)
        ink = SkinRgb::DisabledInk;
    else if (name == "Label4" && faces_.Face(FaceButton::Exit) == ButtonFace::Disabled)
        ink = SkinRgb::DisabledInk;
    UINT format = DT_LEFT | DT_TOP | DT_NOPREFIX;
    if (name == "lblUpdate" || name == "Label4")
        format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    else if (name == "UpdateCaption")
        format = DT_LEFT | DT_TOP | DT_SINGLELINE;
    else if (name == "lblPath")
        format |= DT_WORDBREAK;
    int length = GetWindowTextLengthW(label);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(label, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, ColourRef(ink));
    HGDIOBJ previous = SelectObject(context, FontOf(name));
    DrawTextW(context, text.c_str(), length, &area, format);
    SelectObject(context, previous);
}

LRESULT Form1::Colour(HDC context, HWND control)
{
    Rgb background = SkinRgb::List;
    HWND parent = GetParent(control);
    if (parent == Child("Picture4"))
        background = SkinRgb::Panel;
    if (control == Child("lstUpdate") || control == Child("List1") || control == Child("List2") ||
        control == Child("txtInfo"))
        SetTextColor(context, RGB(0, 0, 0));
    else
        SetTextColor(context, ColourRef(SkinRgb::Ink));
    SetBkColor(context, ColourRef(background));
    return reinterpret_cast<LRESULT>(BrushOf(background));
}

void Form1::Command(HWND control, int code)
{
    if (!events_)
        return;
    const bool clicked = code == BN_CLICKED;
    if (control == Child("Command1")) {
        if (code == BN_SETFOCUS || code == BN_KILLFOCUS)
            FocusChanged(control, code == BN_SETFOCUS);
        else if (clicked)
            events_->RunUpdate();
    } else if (control == Child("Command2")) {
        if (code == BN_SETFOCUS || code == BN_KILLFOCUS)
            FocusChanged(control, code == BN_SETFOCUS);
        else if (clicked)
            events_->ExitAction();
    } else if (control == Child("txtDebug")) {
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS)
            FocusChanged(control, code == EN_SETFOCUS);
    } else if (control == Child("lstUpdate") && code == LBN_SELCHANGE) {
        events_->SelectionChanged();
    } else if (control == Child("lblLink") && code == STN_CLICKED) {
        events_->LinkClicked();
    } else if (clicked && control == Child("chkCheck1")) {
        events_->LocalUpdateTicked(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
    } else if (clicked && control == Child("chkArray")) {
        events_->MovedFilesTicked(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
    } else if (clicked && control == Child("chkScrollList")) {
        events_->ScrollListTicked(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
    } else if (clicked && control == Child("cmdCommand6")) {
        events_->HideClicked();
    } else if (clicked && control == Child("cmdCommand3")) {
        events_->EndClicked();
    } else if (code == LBN_DBLCLK && control == Child("List1")) {
        events_->List1DoubleClicked(static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0)));
    } else if (code == LBN_DBLCLK && control == Child("List2")) {
        events_->List2DoubleClicked(static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0)));
    }
}

void Form1::FocusChanged(HWND control, bool focused)
{
    if (control == Child("txtDebug")) {
        caption_.TypedTextFocus(focused, activating_ ? TitleCaption::FocusMove::WindowActivation
                                                     : TitleCaption::FocusMove::WithinWindow);
        ShowCaption();
        return;
    }
    faces_.TwinFocusChanged(control == Child("Command1") ? FaceButton::Update : FaceButton::Exit, focused);
    ShowFaces();
}

Form1::Target Form1::TargetAt(POINT point) const
{
    // From the top: the overlays over the faces, the title-bar faces, the settings symbol,
    // then the drag areas (the labels let the mouse through to the window).
    if (Contains(InWindow("pxUpdate"), point))
        return {Target::Kind::Button, FaceButton::Update};
    if (Contains(InWindow("pxIesire"), point))
        return {Target::Kind::Button, FaceButton::Exit};
    if (Contains(InWindow("imgMin"), point))
        return {Target::Kind::Minimize};
    if (Contains(InWindow("imgClose"), point))
        return {Target::Kind::Close};
    if (settingsVisible_ && Contains(InWindow("imgSettings"), point))
        return {Target::Kind::Settings};
    for (const DragElement& drag : Form1DragAreas()) {
        const LaidElement& laid = Form1Element(drag.name);
        HWND container = laid.container.empty() ? nullptr : Child(laid.container);
        HWND child = Child(drag.name);
        bool shown = (!child || IsWindowVisible(child)) && (!container || IsWindowVisible(container));
        if (shown && Contains(InWindow(drag.name), point))
            return {Target::Kind::Drag, FaceButton::Update, drag.area, drag.name};
    }
    return {};
}

void Form1::MouseMoved(POINT point, WPARAM buttons)
{
    if (!pointerInside_) {
        TRACKMOUSEEVENT track {sizeof(track), TME_LEAVE, window_, 0};
        pointerInside_ = TrackMouseEvent(&track) != FALSE;
    }
    if (!events_)
        return;
    Target target = captured_.kind != Target::Kind::None ? captured_ : TargetAt(point);
    bool leftOnly = (buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) == MK_LBUTTON;
    switch (target.kind) {
    case Target::Kind::Button:
        faces_.ButtonMoved(target.button, leftOnly, events_->SettingsPanelMode());
        break;
    case Target::Kind::Minimize:
        faces_.MinimizeMoved();
        break;
    case Target::Kind::Close:
        faces_.CloseMoved(Enabled("Command2"));
        break;
    case Target::Kind::Drag:
        if (leftOnly) {
            // As if the title bar were grasped: the system moves the window until the button
            // is let go, and only then do the faces follow.
            ReleaseCapture();
            SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        }
        faces_.DragAreaMoved(target.area);
        break;
    case Target::Kind::Settings:
    case Target::Kind::None:
        return;
    }
    ShowFaces();
}

void Form1::MousePressed(POINT point)
{
    if (!events_)
        return;
    Target target = TargetAt(point);
    SkinAction action = SkinAction::None;
    switch (target.kind) {
    case Target::Kind::Button:
        action = faces_.ButtonPressed(target.button);
        break;
    case Target::Kind::Minimize:
        faces_.MinimizePressed();
        break;
    case Target::Kind::Close:
        faces_.ClosePressed(Enabled("Command2"));
        break;
    case Target::Kind::Settings:
        break;
    case Target::Kind::Drag:
    case Target::Kind::None:
        return;
    }
    captured_ = target;
    SetCapture(window_);
    ShowFaces();
    Act(action);
}

void Form1::MouseReleased(POINT point)
{
    Target target = captured_;
    captured_ = {};
    if (GetCapture() == window_)
        ReleaseCapture();
    if (!events_)
        return;
    bool over = TargetAt(point).kind == target.kind && TargetAt(point).button == target.button;
    switch (target.kind) {
    case Target::Kind::Button:
        faces_.ButtonReleased(target.button);
        ShowFaces();
        if (over)
            Act(SkinFaces::ButtonClicked(target.button, Enabled(target.button == FaceButton::Update ? "Command1"
                                                                                                    : "Command2")));
        break;
    case Target::Kind::Minimize:
        faces_.MinimizeReleased();
        ShowFaces();
        if (over)
            Act(SkinFaces::MinimizeClicked());
        break;
    case Target::Kind::Close:
        faces_.CloseReleased();
        ShowFaces();
        if (over)
            Act(SkinFaces::CloseClicked(Enabled("Command2")));
        break;
    case Target::Kind::Settings:
        if (over)
            events_->SettingsClicked();
        break;
    case Target::Kind::Drag:
    case Target::Kind::None:
        break;
    }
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
        ShowWindow(window_, SW_MINIMIZE);
        break;
    case SkinAction::FocusCommand1:
        SetFocus(Child("Command1"));
        break;
    case SkinAction::FocusCommand2:
        SetFocus(Child("Command2"));
        break;
    case SkinAction::None:
        break;
    }
}

void Form1::ShowFaces()
{
    Compose();
    InvalidateRect(window_, nullptr, FALSE);
    for (std::string_view caption : {"lblUpdate", "Label4"})
        InvalidateRect(Child(caption), nullptr, FALSE);
}

bool Form1::PreviewMessage(MSG& message)
{
    if (!events_ || !(message.hwnd == window_ || IsChild(window_, message.hwnd)))
        return false;
    bool dealtWith = false;
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        KeyPressed(message, dealtWith);
        return dealtWith;
    case WM_KEYUP:
        // Any key let go on a twin gives its face back, as the twin's own click follows.
        if (message.hwnd == Child("Command1") || message.hwnd == Child("Command2")) {
            faces_.TwinKeyUp(message.hwnd == Child("Command1") ? FaceButton::Update : FaceButton::Exit);
            ShowFaces();
        }
        return false;
    default:
        return false;
    }
}

void Form1::KeyPressed(MSG& message, bool& dealtWith)
{
    WPARAM key = message.wParam;
    bool repeated = (message.lParam & (1 << 30)) != 0;
    HWND focused = message.hwnd;
    // The characters the key types come as the messages that translating it leaves waiting.
    TranslateMessage(&message);
    MSG typed {};
    bool types = PeekMessageW(&typed, message.hwnd, WM_CHAR, WM_DEADCHAR, PM_NOREMOVE) ||
                 PeekMessageW(&typed, message.hwnd, WM_SYSCHAR, WM_SYSDEADCHAR, PM_NOREMOVE);
    bool alt = Down(VK_MENU);
    bool control = Down(VK_CONTROL);
    // AltGr is Control and Alt at once: what it types is a character like any other.
    bool altGr = alt && control && types && typed.message == WM_CHAR;
    KeyStroke stroke {.kind = KindOf(key),
                      .text = types && (typed.message == WM_CHAR || typed.message == WM_SYSCHAR)
                                  ? TextOfWide(std::wstring(1, static_cast<wchar_t>(typed.wParam)))
                                  : "",
                      .asciiKey = AsciiKey(key),
                      .alt = alt && !altGr,
                      .control = control && !altGr,
                      .meta = Down(VK_LWIN) || Down(VK_RWIN)};
    if (types && (typed.message == WM_DEADCHAR || typed.message == WM_SYSDEADCHAR))
        stroke.kind = KeyStroke::Kind::Modifier;

    if ((focused == Child("Command1") || focused == Child("Command2")) && key == VK_SPACE && !repeated) {
        faces_.TwinSpaceDown(focused == Child("Command1") ? FaceButton::Update : FaceButton::Exit);
        ShowFaces();
    }
    KeyPreview::Outcome outcome = keys_.Pressed(stroke, Enabled("Command1"));
    auto dropTyped = [&message] {
        MSG dropped;
        while (PeekMessageW(&dropped, message.hwnd, WM_CHAR, WM_DEADCHAR, PM_REMOVE) ||
               PeekMessageW(&dropped, message.hwnd, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
        }
    };
    if (IsEnter(stroke)) {
        // Enter: a focused twin's own click, else the run when it is the first key; never both.
        bool twin = focused == Child("Command1") || focused == Child("Command2");
        if (twin)
            outcome.startRun = false;
        dropTyped();
        dealtWith = true;
        ShowTyped(outcome);
        if (focused == Child("Command1"))
            events_->RunUpdate();
        else if (focused == Child("Command2"))
            events_->ExitAction();
        return;
    }
    ShowTyped(outcome);
    if (stroke.kind == KeyStroke::Kind::Tab && !alt && !control) {
        dropTyped();
        Tab(Down(VK_SHIFT));
        dealtWith = true;
        return;
    }
    if (alt && !control && types && typed.message == WM_SYSCHAR && AccessKey(static_cast<wchar_t>(typed.wParam))) {
        dropTyped();
        dealtWith = true;
        return;
    }
    DispatchMessageW(&message);
    dealtWith = true;
}

std::vector<HWND> Form1::TabStops() const
{
    std::vector<HWND> stops;
    for (std::string_view name : Form1TabOrder()) {
        HWND stop = Child(name);
        if (stop && IsWindowVisible(stop) && IsWindowEnabled(stop))
            stops.push_back(stop);
    }
    return stops;
}

void Form1::Tab(bool backwards)
{
    std::vector<HWND> stops = TabStops();
    if (stops.empty())
        return;
    auto at = std::find(stops.begin(), stops.end(), GetFocus());
    size_t index = 0;
    if (at == stops.end())
        index = backwards ? stops.size() - 1 : 0;
    else
        index = (static_cast<size_t>(at - stops.begin()) + (backwards ? stops.size() - 1 : 1)) % stops.size();
    SetFocus(stops[index]);
}

bool Form1::AccessKey(wchar_t character)
{
    // The buttons of the tab order whose caption marks this letter with "&".
    for (std::string_view name : Form1TabOrder()) {
        std::string_view text = Form1Element(name).text;
        size_t mark = text.find('&');
        HWND button = Child(name);
        if (mark == std::string_view::npos || mark + 1 >= text.size() || !IsWindowEnabled(button))
            continue;
        if (towlower(static_cast<wchar_t>(text[mark + 1])) != towlower(character))
            continue;
        SetFocus(button);
        SendMessageW(button, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

void Form1::ShowTyped(const KeyPreview::Outcome& outcome)
{
    SetWindowTextW(Child("txtDebug"), WideOfText(keys_.TypedBuffer()).c_str());
    if (outcome.startRun)
        events_->RunUpdate();
    if (outcome.openDebugView)
        events_->DebugViewOpened();
}

void Form1::ShowCaption()
{
    SetWindowTextW(Child("UpdateCaption"), WideOfText(caption_.Shown()).c_str());
}

void Form1::KeepFocusOff(HWND element)
{
    // The window keeps the focus of a control being disabled or hidden, and Tab goes on
    // from it.
    HWND focused = GetFocus();
    if (focused && (focused == element || IsChild(element, focused)))
        SetFocus(window_);
}

void Form1::SetVisible(Element element, bool visible)
{
    if (element == Element::Form1) {
        if (!visible) {
            ShowWindow(window_, SW_HIDE);
            return;
        }
        if (!placed_) {
            // Centred on the screen when first shown.
            placed_ = true;
            CentreOnScreen(window_);
        }
        ShowWindow(window_, SW_SHOW);
        SetForegroundWindow(window_);
        return;
    }
    if (element == Element::imgSettings) {
        settingsVisible_ = visible;
        ShowFaces();
        RebuildRegion();
        return;
    }
    HWND child = Window(element);
    if (!child)
        return;
    if (!visible)
        KeepFocusOff(child);
    ShowWindow(child, visible ? SW_SHOWNA : SW_HIDE);
    // A panel shown lies over what it covers.
    if (visible)
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (element == Element::Picture4 || element == Element::cntSettings)
        RebuildRegion();
}

bool Form1::IsVisible(Element element) const
{
    if (element == Element::Form1)
        return IsWindowVisible(window_);
    if (element == Element::imgSettings)
        return settingsVisible_;
    HWND child = Window(element);
    return child && (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Form1::SetText(Element element, const std::string& text)
{
    if (element == Element::UpdateCaption) {
        caption_.Set(text);
        ShowCaption();
        return;
    }
    HWND child = Window(element);
    if (!child)
        return;
    std::string shown = element == Element::txtInfo ? EditText(text) : text;
    SetWindowTextW(child, WideOfText(shown).c_str());
    InvalidateRect(child, nullptr, FALSE);
}

void Form1::SetEnabled(Element element, bool enabled)
{
    if (HWND child = Window(element)) {
        if (!enabled)
            KeepFocusOff(child);
        EnableWindow(child, enabled);
    }
    ShowFaces();
}

void Form1::SetChecked(Element element, bool checked)
{
    if (HWND box = Window(element))
        SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Form1::SetFace(Face face, FacePicture picture)
{
    faces_.SetFaceEnabled(face == Face::imgUpdate ? FaceButton::Update : FaceButton::Exit, picture != FacePicture::i_dis);
    ShowFaces();
}

void Form1::SetWindowSize(int widthTwips, int heightTwips)
{
    SetWindowPos(window_, nullptr, 0, 0, Pixels(widthTwips), Pixels(heightTwips),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Compose();
    RebuildRegion();
    InvalidateRect(window_, nullptr, FALSE);
}

void Form1::SetHeight(Element element, int heightTwips)
{
    if (HWND child = Window(element)) {
        RECT place;
        GetWindowRect(child, &place);
        SetWindowPos(child, nullptr, 0, 0, place.right - place.left, Pixels(heightTwips),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RebuildRegion();
}

void Form1::MakeColorKeyWindow()
{
    colorKeyed_ = true;
    RebuildRegion();
}

void Form1::DisableX()
{
    HMENU menu = GetSystemMenu(window_, FALSE);
    int count = GetMenuItemCount(menu);
    if (count > 0)
        RemoveMenu(menu, static_cast<UINT>(count - 1), MF_BYPOSITION | MF_DISABLED);
    DrawMenuBar(window_);
}

void Form1::SetProgressRange(std::int32_t minimum, std::int32_t maximum)
{
    progress_->Properties().SetMin(minimum);
    progress_->Properties().SetMax(maximum);
}

void Form1::SetProgressPosition(std::int32_t position)
{
    progress_->Properties().SetPosition(position);
}

void Form1::ClearList(Element list)
{
    if (HWND box = Window(list))
        SendMessageW(box, LB_RESETCONTENT, 0, 0);
}

void Form1::AddListLine(Element list, const std::string& line)
{
    if (HWND box = Window(list))
        SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideOfText(line).c_str()));
}

int Form1::ListCount(Element list) const
{
    HWND box = Window(list);
    return box ? static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0)) : 0;
}

std::vector<std::string> Form1::ListLines(Element list) const
{
    std::vector<std::string> lines;
    HWND box = Window(list);
    int count = ListCount(list);
    for (int row = 0; row < count; ++row) {
        auto length = static_cast<int>(SendMessageW(box, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0));
        std::wstring line(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
        SendMessageW(box, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(line.data()));
        line.resize(static_cast<size_t>(std::max(length, 0)));
        lines.push_back(TextOfWide(line));
    }
    return lines;
}

void Form1::SelectListEntry(Element list, int index)
{
    HWND box = Window(list);
    if (!box)
        return;
    bool inRange = index >= 0 && index < ListCount(list);
    SendMessageW(box, LB_SETCURSEL, inRange ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
}

int Form1::SelectedListEntry(Element list) const
{
    HWND box = Window(list);
    if (!box)
        return -1;
    auto selected = static_cast<int>(SendMessageW(box, LB_GETCURSEL, 0, 0));
    return selected == LB_ERR ? -1 : selected;
}

MessageAnswer Form1::ShowMessage(const MessageBoxText& message)
{
    return ShowMessageBox(message);
}

void Form1::ShowTimedMessage(const MessageBoxText& message, int milliseconds)
{
    ShowTimedMessageBox(message, timedMessageDuration_.value_or(std::chrono::milliseconds(milliseconds)));
}

void Form1::SendWindowToBack()
{
    SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form1::BringWindowToFront()
{
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window_);
}

void Form1::SetWindowEnabled(bool enabled)
{
    // A disabled window takes no input and keeps its look.
    EnableWindow(window_, enabled);
}

std::string Form1::BrowseForFolder(const std::string& prompt)
{
    return ChooseFolder(prompt, events_ ? events_->FolderDialogStart(HomeFolder()) : HomeFolder());
}

void Form1::ShellOpen(const std::string& document)
{
    ::ShellOpen(document, window_);
}
