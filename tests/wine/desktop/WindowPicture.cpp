/*
 * Copies the window's rectangle from the screen's device context into a bitmap, then has GDI+
 * encode that bitmap as a PNG. As the source is the screen and not the window, another window
 * lying over it shows in the picture. GDI+ is started and shut down within the call, so the caller
 * needs no session of its own.
 */
#include "WindowPicture.h"

#include <gdiplus.h>

namespace {

// The PNG encoder of GDI+.
constexpr CLSID PngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

} // namespace

bool SaveWindowPicture(HWND window, const std::filesystem::path& file)
{
    // Painted afresh, all of it, before it is taken: a window paints when its thread gets to it.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR ignored = 0;
    // WM_NULL asks for nothing; its answer shows that the window's thread handles messages. A hung
    // thread costs at most 10 seconds.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
    RECT frame{};
    GetWindowRect(window, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    HDC screen = GetDC(nullptr);
    HDC canvas = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(canvas, bitmap);
    BitBlt(canvas, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    // GDI+ must not be given a bitmap that is still selected into a device context.
    SelectObject(canvas, previous);

    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR session = 0;
    bool saved = false;
    if (Gdiplus::GdiplusStartup(&session, &input, nullptr) == Gdiplus::Ok) {
        Gdiplus::GpBitmap* picture = nullptr;
        saved = Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &picture) == Gdiplus::Ok &&
                Gdiplus::DllExports::GdipSaveImageToFile(picture, file.wstring().c_str(), &PngEncoder, nullptr) ==
                    Gdiplus::Ok;
        if (picture)
            Gdiplus::DllExports::GdipDisposeImage(picture);
        Gdiplus::GdiplusShutdown(session);
    }
    DeleteObject(bitmap);
    DeleteDC(canvas);
    ReleaseDC(nullptr, screen);
    return saved;
}
