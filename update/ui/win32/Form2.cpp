#include "update/ui/win32/Form2.h"

#include "update/ui/WindowLayout.h"
#include "update/ui/win32/FolderDialog.h"
#include "update/ui/win32/MessageLoop.h"
#include "update/ui/win32/Panel.h"
#include "update/ui/win32/SkinBitmaps.h"

#include "platform/win32/WideText.h"

#include <commctrl.h>

namespace {

constexpr const wchar_t* WindowClass = L"VentaroForm2";

// Picture 1 of the node pictures an update, 2 a file (0 and 1 in the list).
HBITMAP DibOf(const Bitmap& picture)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits)
        std::copy(picture.pixels.begin(), picture.pixels.end(), static_cast<std::uint32_t*>(bits));
    return dib;
}

std::wstring TextOf(HWND window)
{
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace

int Form2ControlId(std::string_view name)
{
    int row = 0;
    for (const LaidElement& element : Form2Elements()) {
        if (element.name == name)
            return 100 + row;
        ++row;
    }
    return 0;
}

Form2::Form2(const UpdateInformation& information, std::function<void()> closed)
    : information_(information)
    , closed_(std::move(closed))
{
    static const bool registered = [] {
        WNDCLASSW form {};
        form.lpfnWndProc = Procedure;
        form.hInstance = GetModuleHandleW(nullptr);
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        form.hbrBackground = BrushOf(SkinRgb::Panel);
        form.lpszClassName = WindowClass;
        return RegisterClassW(&form) != 0;
    }();
    (void)registered;
    font_ = CreateFontW(-TextPixels(TextSize::Normal), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                        WideOfText(FontFamily).c_str());
    // The client area has the size of the window's table; the frame is the system's.
    DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame {0, 0, Pixels(Form2Width), Pixels(Form2Height)};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOOLWINDOW);
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, WindowClass, L"Informatii Update Local", style,
                              CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                              nullptr, GetModuleHandleW(nullptr), this);
    Build();
    FillTree();
    filter_ = AddMessageFilter([this](MSG& message) { return IsDialogMessageW(window_, &message) != FALSE; });
}

Form2::~Form2()
{
    RemoveMessageFilter(filter_);
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (nodePictures_)
        ImageList_Destroy(nodePictures_);
    DeleteObject(font_);
}

HWND Form2::Child(std::string_view name) const
{
    auto found = children_.find(name);
    return found == children_.end() ? nullptr : found->second;
}

void Form2::Build()
{
    INITCOMMONCONTROLSEX controls {sizeof(controls), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    auto make = [this](std::string_view name, const wchar_t* windowClass, DWORD style, DWORD extended = 0) {
        const LaidElement& laid = Form2Element(name);
        HWND parent = laid.container.empty() ? window_ : Child(laid.container);
        PixelBox place = Pixels(laid.place);
        HWND child = CreateWindowExW(extended, windowClass, WideOfText(laid.text).c_str(),
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, place.left, place.top,
                                     place.width, place.height, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(Form2ControlId(name))),
                                     GetModuleHandleW(nullptr), nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        children_.emplace(std::string(name), child);
        return child;
    };
    auto panel = [this](std::string_view name, Rgb colour) {
        HWND made = MakePanel(window_, Form2ControlId(name), Pixels(Form2Element(name).place), colour);
        ShowWindow(made, SW_SHOWNA);
        children_.emplace(std::string(name), made);
    };
    make("Label2", L"STATIC", SS_NOPREFIX);
    make("Tree1", WC_TREEVIEWW, TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS | WS_TABSTOP,
         WS_EX_CLIENTEDGE);
    // The toggle's face is drawn by the window, over its frame Picture1.
    make("Label3", L"STATIC", SS_NOPREFIX);
    panel("Picture3", SkinRgb::List);
    for (const char* line : {"lblNr", "lblData", "lblDataEfectuare", "lblSize", "LabelInfo"})
        make(line, L"STATIC", SS_NOPREFIX);
    MarkAsLink(make("lblLink", L"STATIC", SS_NOPREFIX | SS_NOTIFY));
    make("Label1", L"STATIC", SS_NOPREFIX);
    make("txtDetalii", L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
         WS_EX_CLIENTEDGE);
    make("Label4", L"STATIC", SS_NOPREFIX | SS_RIGHT);
    SetWindowTextW(Child("Label4"), WideOfText(information_.versionText).c_str());

    nodePictures_ = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    for (const char* picture : {"node_update", "node_file"}) {
        HBITMAP dib = DibOf(SkinBitmap(picture));
        ImageList_Add(nodePictures_, dib, nullptr);
        DeleteObject(dib);
    }
    TreeView_SetImageList(Child("Tree1"), nodePictures_, TVSIL_NORMAL);
}

void Form2::FillTree()
{
    HWND tree = Child("Tree1");
    TreeView_DeleteAllItems(tree);
    nodes_.clear();
    auto add = [this, tree](HTREEITEM parent, const std::string& text, int picture, int node, bool file) {
        std::wstring shown = WideOfText(text);
        TVINSERTSTRUCTW insert {};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText = shown.data();
        insert.item.iImage = picture;
        insert.item.iSelectedImage = picture;
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        nodes_[item] = {node, file};
        return item;
    };
    for (size_t index = 0; index < information_.nodes.size(); ++index) {
        const InformationNode& node = information_.nodes[index];
        HTREEITEM update = add(TVI_ROOT, node.text, 0, static_cast<int>(index), false);
        for (const std::string& name : node.files)
            add(update, name, 1, static_cast<int>(index), true);
    }
    // The first node is the one whose details are shown.
    if (HTREEITEM first = TreeView_GetRoot(tree))
        TreeView_SelectItem(tree, first);
    ShowDetails(information_.FirstDetails());
}

void Form2::ShowDetails(const InformationDetails& details)
{
    const std::pair<const char*, const std::string*> lines[] = {
        {"lblNr", &details.number},     {"lblData", &details.releaseDate}, {"lblDataEfectuare", &details.appliedAt},
        {"lblSize", &details.size},     {"lblLink", &details.link},
    };
    for (auto [name, text] : lines)
        SetWindowTextW(Child(name), WideOfText(*text).c_str());
    SetWindowTextW(Child("txtDetalii"), WideOfText(EditText(details.description)).c_str());
}

void Form2::NodeSelected(HTREEITEM item)
{
    auto found = nodes_.find(item);
    if (found == nodes_.end() || found->second.first < 0)
        return;
    auto [node, file] = found->second;
    ShowDetails(information_.Details(information_.nodes.at(static_cast<size_t>(node)), file));
}

void Form2::Toggle()
{
    HWND tree = Child("Tree1");
    TreeNode lastNode = information_.LastNode();
    if (lastNode.update < 0)
        return;
    HTREEITEM update = TreeView_GetRoot(tree);
    for (int index = 0; index < lastNode.update && update; ++index)
        update = TreeView_GetNextSibling(tree, update);
    HTREEITEM last = update;
    if (last && lastNode.file >= 0) {
        last = TreeView_GetChild(tree, update);
        for (int index = 0; index < lastNode.file && last; ++index)
            last = TreeView_GetNextSibling(tree, last);
    }
    bool expanded = last && (TreeView_GetItemState(tree, last, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    TreeToggle toggle = ToggleTree(expanded);
    // Every node, files and updates without files too, takes the state, so that the last node
    // tells it the next time whatever it holds.
    UINT state = toggle.expandAll ? TVIS_EXPANDED : 0;
    for (HTREEITEM root = TreeView_GetRoot(tree); root; root = TreeView_GetNextSibling(tree, root)) {
        TreeView_Expand(tree, root, toggle.expandAll ? TVE_EXPAND : TVE_COLLAPSE);
        TreeView_SetItemState(tree, root, state, TVIS_EXPANDED);
        for (HTREEITEM file = TreeView_GetChild(tree, root); file; file = TreeView_GetNextSibling(tree, file))
            TreeView_SetItemState(tree, file, state, TVIS_EXPANDED);
    }
    toggle_ = toggle.picture;
    InvalidateRect(window_, nullptr, TRUE);
    HTREEITEM first = TreeView_GetRoot(tree);
    TreeView_SelectItem(tree, first);
    TreeView_EnsureVisible(tree, first);
}

void Form2::Paint()
{
    PAINTSTRUCT paint;
    HDC context = BeginPaint(window_, &paint);
    // The toggle's face at Image1's place within Picture1, over the window's colour.
    PixelBox frame = Pixels(Form2Element("Picture1").place);
    PixelBox face = Pixels(Form2Element("Image1").place);
    Bitmap composed(frame.width, frame.height, SkinRgb::Panel);
    DrawOver(composed, SkinBitmap(toggle_), face.left, face.top);
    PaintBitmap(context, frame.left, frame.top, composed, 0, 0, composed.width, composed.height);
    EndPaint(window_, &paint);
}

LRESULT CALLBACK Form2::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form2*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form2*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->Handle(message, wParam, lParam);
}

LRESULT Form2::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONUP: {
        POINT point {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        PixelBox frame = Pixels(Form2Element("Picture1").place);
        if (point.x >= frame.left && point.x < frame.left + frame.width && point.y >= frame.top &&
            point.y < frame.top + frame.height)
            Toggle();
        return 0;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == Child("Tree1") && header->code == TVN_SELCHANGEDW)
            NodeSelected(reinterpret_cast<NMTREEVIEWW*>(lParam)->itemNew.hItem);
        return 0;
    }
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == Child("lblLink") && HIWORD(wParam) == STN_CLICKED)
            ShellOpen(TextOfWide(TextOf(Child("lblLink"))), window_);
        return 0;
    case WM_CTLCOLORSTATIC: {
        auto control = reinterpret_cast<HWND>(lParam);
        auto context = reinterpret_cast<HDC>(wParam);
        bool inDetails = GetParent(control) == Child("Picture3");
        Rgb background = inDetails || control == Child("txtDetalii") ? SkinRgb::List : SkinRgb::Panel;
        SetTextColor(context, ColourRef(control == Child("lblLink") ? SkinRgb::Link : SkinRgb::Ink));
        SetBkColor(context, ColourRef(background));
        return reinterpret_cast<LRESULT>(BrushOf(background));
    }
    case WM_SETCURSOR:
        if (GetPropW(reinterpret_cast<HWND>(wParam), L"VentaroLink")) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));
            return TRUE;
        }
        break;
    case WM_SETFOCUS:
        // The keys go to the tree, as to the first control of a dialog.
        SetFocus(Child("Tree1"));
        return 0;
    case WM_CLOSE:
        if (closed_)
            closed_();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Form2::ShowCentred()
{
    CentreOnScreen(window_);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}
