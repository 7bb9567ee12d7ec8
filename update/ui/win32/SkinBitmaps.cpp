#include "update/ui/win32/SkinBitmaps.h"

#include "platform/win32/WideText.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

std::uint32_t Pixel(Rgb colour)
{
    return 0xff000000u | static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 |
           static_cast<std::uint32_t>(colour.blue);
}

template <typename Interface>
struct Released {
    Interface* pointer = nullptr;
    ~Released()
    {
        if (pointer)
            pointer->Release();
    }
    Interface** operator&() { return &pointer; }
    Interface* operator->() const { return pointer; }
};

// WIC decodes the PNGs: it is part of every Windows since Vista (and of Wine), and hands the
// pixels over premultiplied, as the blending wants them.
Bitmap Decode(const void* bytes, DWORD size)
{
    Bitmap decoded;
    Released<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory))))
        return decoded;
    Released<IWICStream> stream;
    Released<IWICBitmapDecoder> decoder;
    Released<IWICBitmapFrameDecode> frame;
    Released<IWICFormatConverter> converter;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size)) ||
        FAILED(factory->CreateDecoderFromStream(stream.pointer, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.pointer, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)))
        return decoded;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data()))))
        return decoded;
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    decoded.pixels = std::move(pixels);
    return decoded;
}

Bitmap Load(std::string_view name)
{
    HRSRC resource = FindResourceW(nullptr, WideOfText(name).c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return {};
    return Decode(bytes, SizeofResource(nullptr, resource));
}

} // namespace

Bitmap::Bitmap(int width, int height, Rgb fill)
    : width(width)
    , height(height)
    , pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), Pixel(fill))
{
}

Rgb Bitmap::At(int x, int y) const
{
    std::uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
    return {static_cast<int>(pixel >> 16 & 0xff), static_cast<int>(pixel >> 8 & 0xff), static_cast<int>(pixel & 0xff)};
}

const Bitmap& SkinBitmap(std::string_view name)
{
    // One thread draws; each picture is decoded once, on its first use.
    static std::map<std::string, Bitmap, std::less<>> pictures;
    auto found = pictures.find(name);
    if (found == pictures.end())
        found = pictures.emplace(std::string(name), Load(name)).first;
    return found->second;
}

void DrawOver(Bitmap& target, const Bitmap& picture, int x, int y)
{
    for (int row = std::max(0, -y); row < picture.height && y + row < target.height; ++row) {
        for (int column = std::max(0, -x); column < picture.width && x + column < target.width; ++column) {
            std::uint32_t source = picture.pixels[static_cast<size_t>(row) * picture.width + column];
            std::uint32_t& under = target.pixels[static_cast<size_t>(y + row) * target.width + x + column];
            std::uint32_t alpha = source >> 24;
            if (alpha == 0xff) {
                under = source;
                continue;
            }
            std::uint32_t blended = 0xff000000u;
            for (int shift : {0, 8, 16}) {
                std::uint32_t kept = ((under >> shift & 0xff) * (255 - alpha) + 127) / 255;
                blended |= std::min<std::uint32_t>(255, (source >> shift & 0xff) + kept) << shift;
            }
            under = blended;
        }
    }
}

void PaintBitmap(void* context, int x, int y, const Bitmap& picture, int fromX, int fromY, int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The source's rows count from the bottom of the picture.
    SetDIBitsToDevice(static_cast<HDC>(context), x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), fromX,
                      picture.height - fromY - height, 0, static_cast<UINT>(picture.height), picture.pixels.data(),
                      &info, DIB_RGB_COLORS);
}

void FillBox(Bitmap& target, int left, int top, int width, int height, Rgb colour)
{
    for (int y = std::max(0, top); y < std::min(target.height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(target.width, left + width); ++x)
            target.pixels[static_cast<size_t>(y) * target.width + x] = Pixel(colour);
}

void OutlineBox(Bitmap& target, int left, int top, int width, int height, Rgb colour)
{
    FillBox(target, left, top, width, 1, colour);
    FillBox(target, left, top + height - 1, width, 1, colour);
    FillBox(target, left, top, 1, height, colour);
    FillBox(target, left + width - 1, top, 1, height, colour);
}
