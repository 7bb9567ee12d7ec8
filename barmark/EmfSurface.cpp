#include "barmark/EmfSurface.h"

#include <uemf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

// Records are laid out as the host holds them, and the format is little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

U_COLORREF ToColorref(Colour colour)
{
    return U_COLORREF{colour.red, colour.green, colour.blue, 0};
}

U_RECTL ToRectl(const Rect& area)
{
    return U_RECTL{area.left, area.top, area.right, area.bottom};
}

// Header and text bounds are inclusive of their last pixel.
U_RECTL ToInclusiveRectl(const Rect& area)
{
    return U_RECTL{area.left, area.top, area.right - 1, area.bottom - 1};
}

// Grows the bounds to cover an area; an empty area covers nothing.
void IncludeInBounds(Rect& bounds, const Rect& deviceArea)
{
    if (deviceArea.left >= deviceArea.right || deviceArea.top >= deviceArea.bottom)
        return;
    bounds.left = std::min(bounds.left, deviceArea.left);
    bounds.top = std::min(bounds.top, deviceArea.top);
    bounds.right = std::max(bounds.right, deviceArea.right);
    bounds.bottom = std::max(bounds.bottom, deviceArea.bottom);
}

int ScaleToDevice(int value, int origin, int windowExtent, int viewportExtent, int viewportOrigin)
{
    if (windowExtent == 0) // a mapping the device would refuse; bounds stay in logical units
        return value;
    return static_cast<int>(static_cast<long long>(value - origin) * viewportExtent / windowExtent) + viewportOrigin;
}

// What follows the type and size in the records that create an object. A font is the plain
// logical font, without the optional parts that may follow it.
template <typename Object>
struct Created {
    uint32_t handle;
    Object object;
};

// The text record up to its string: the clipping rectangle and the offset of the advances
// follow the fixed part, as they do whenever the text is clipped.
struct TextRecord {
    U_EMREXTTEXTOUTW text;
    U_RECTL clip;
    U_OFFDX offDx;
};

// The end record with no palette: its size comes again last.
struct End {
    U_CBPLENTRIES cbPalEntries;
    U_OFFPLENTRIES offPalEntries;
    uint32_t nSizeLast;
};

constexpr uint32_t Padded(uint32_t size)
{
    return (size + 3) / 4 * 4;
}

} // namespace

EmfSurface::EmfSurface(std::string buffer, ReferenceDevice device)
    : device_(device)
    , file_(std::move(buffer))
    , font_(U_SYSTEM_FONT)
{
    // Room for a picture of the library's own; the header goes first and is filled in last.
    file_.resize(std::max<size_t>(file_.capacity(), 4096));
    size_ = sizeof(U_EMRHEADER);
}

int EmfSurface::CharacterAdvance(int cellHeight)
{
    // Digits advance 1139 of the face's 2048 units to the em; the cell is 2288 units high.
    return static_cast<int>(std::lround(cellHeight * 1139.0 / 2288.0));
}

void EmfSurface::Grow(size_t size)
{
    file_.resize(2 * (size_ + size));
}

inline char* EmfSurface::Extend(size_t size)
{
    if (file_.size() - size_ < size)
        Grow(size);
    char* end = file_.data() + size_;
    size_ += size;
    return end;
}

template <typename Fields>
void EmfSurface::Append(uint32_t type, const Fields& fields)
{
    const U_EMR emr{type, sizeof emr + sizeof fields};
    char* record = Extend(emr.nSize);
    std::memcpy(record, &emr, sizeof emr);
    std::memcpy(record + sizeof emr, &fields, sizeof fields);
    ++recordCount_;
}

// Objects take the lowest number free, as a player's object table hands them out.
uint32_t EmfSurface::CreateObject(int fontHeight)
{
    auto handle = static_cast<uint32_t>(std::countr_one(objects_));
    if (handle > MaxObjects) {
        failed_ = true;
        return 0;
    }
    objects_ |= uint64_t{1} << handle;
    peakObject_ = std::max(peakObject_, handle);
    fontHeights_[handle] = fontHeight;
    return handle;
}

void EmfSurface::SelectObject(uint32_t handle)
{
    Append(U_EMR_SELECTOBJECT, handle);
}

void EmfSurface::DeleteObject(uint32_t handle)
{
    Append(U_EMR_DELETEOBJECT, handle);
    objects_ &= ~(uint64_t{1} << handle);
}

inline Rect EmfSurface::ToDevice(const Rect& area) const
{
    if (identityMapping_) // the pictures' own mapping, at the cost of a copy
        return area;
    const Mapping& m = mapping_;
    return {
        ScaleToDevice(area.left, m.windowX, m.windowWidth, m.viewportWidth, m.viewportX),
        ScaleToDevice(area.top, m.windowY, m.windowHeight, m.viewportHeight, m.viewportY),
        ScaleToDevice(area.right, m.windowX, m.windowWidth, m.viewportWidth, m.viewportX),
        ScaleToDevice(area.bottom, m.windowY, m.windowHeight, m.viewportHeight, m.viewportY),
    };
}

void EmfSurface::SelectBrush(Colour colour)
{
    const uint32_t handle = CreateObject(0);
    Append(U_EMR_CREATEBRUSHINDIRECT, Created<U_LOGBRUSH>{handle, {U_BS_SOLID, ToColorref(colour), 0}});
    SelectObject(handle);
    if (brush_ != 0)
        DeleteObject(brush_);
    brush_ = handle;
    brushColour_ = colour;
}

// A pen of its own rather than the stock null pen, which not every reader knows.
void EmfSurface::SelectNullPen()
{
    const uint32_t pen = CreateObject(0);
    Append(U_EMR_CREATEPEN, Created<U_LOGPEN>{pen, {U_PS_NULL, {0, 0}, ToColorref(Black)}});
    SelectObject(pen);
    nullPenSelected_ = true;
}

void EmfSurface::FillRectangle(const Rect& area, Colour colour)
{
    FillRectangles(std::span(&area, 1), colour);
}

void EmfSurface::FillRectangles(std::span<const Rect> areas, Colour colour)
{
    if (areas.empty())
        return;
    if (brush_ == 0 || !(brushColour_ == colour))
        SelectBrush(colour);
    if (!nullPenSelected_)
        SelectNullPen();
    // Written through locals: a store into the file could be a store into any member.
    constexpr U_EMR header{U_EMR_RECTANGLE, sizeof(U_EMR) + sizeof(U_RECTL)};
    char* record = Extend(header.nSize * areas.size());
    Rect bounds = bounds_;
    for (const Rect& area : areas) {
        const U_RECTL box = ToRectl(area);
        std::memcpy(record, &header, sizeof header);
        std::memcpy(record + sizeof header, &box, sizeof box);
        record += header.nSize;
        IncludeInBounds(bounds, ToDevice(area));
    }
    bounds_ = bounds;
    recordCount_ += static_cast<uint32_t>(areas.size());
}

void EmfSurface::SetMapping(const Mapping& mapping)
{
    Append(U_EMR_SETMAPMODE, uint32_t{U_MM_ANISOTROPIC});
    Append(U_EMR_SETWINDOWEXTEX, U_SIZEL{mapping.windowWidth, mapping.windowHeight});
    Append(U_EMR_SETWINDOWORGEX, U_POINTL{mapping.windowX, mapping.windowY});
    Append(U_EMR_SETVIEWPORTEXTEX, U_SIZEL{mapping.viewportWidth, mapping.viewportHeight});
    Append(U_EMR_SETVIEWPORTORGEX, U_POINTL{mapping.viewportX, mapping.viewportY});
    mapping_ = mapping;
    identityMapping_ = mapping.windowWidth == mapping.viewportWidth && mapping.windowHeight == mapping.viewportHeight
        && mapping.windowX == mapping.viewportX && mapping.windowY == mapping.viewportY;
}

FontHandle EmfSurface::CreateAndSelectFont(const FontDescription& font)
{
    Created<U_LOGFONT> created{CreateObject(font.height),
        {font.height, font.width, font.escapement, font.orientation, font.weight, font.italic, font.underline,
            font.strikeOut, font.charSet, font.outputPrecision, font.clipPrecision, font.quality, font.pitchAndFamily,
            {}}};
    std::copy_n(font.face.begin(), std::min<size_t>(font.face.size(), U_LF_FACESIZE - 1), created.object.lfFaceName);
    Append(U_EMR_EXTCREATEFONTINDIRECTW, created);
    FontHandle previous = font_;
    SelectFont(created.handle);
    return previous;
}

void EmfSurface::SelectFont(FontHandle font)
{
    SelectObject(font);
    font_ = font;
}

int EmfSurface::SelectedFontHeight() const
{
    if (font_ <= MaxObjects && fontHeights_[font_] != 0)
        return fontHeights_[font_];
    return 16; // the system font's cell on a screen of 96 dots per inch
}

BackgroundMode EmfSurface::SetBackgroundMode(BackgroundMode mode)
{
    Append(U_EMR_SETBKMODE, static_cast<uint32_t>(mode));
    return std::exchange(backgroundMode_, mode);
}

void EmfSurface::DrawCentredText(std::u16string_view text, const Rect& box)
{
    // Nothing is drawn, and a text record of no characters is not one every reader takes.
    if (text.empty())
        return;
    const int height = SelectedFontHeight();
    const int advance = CharacterAdvance(height);
    const int textWidth = advance * static_cast<int>(text.size());
    // Centred as the text-in-box call does it: the surplus halved, rounded towards zero.
    const Rect line{box.left + (box.right - box.left - textWidth) / 2, box.top, 0, box.top + height};
    const Rect drawn{std::max(line.left, box.left), box.top, std::min(line.left + textWidth, box.right),
        std::min(line.bottom, box.bottom)};
    const Rect deviceDrawn = ToDevice(drawn);

    const auto count = static_cast<uint32_t>(text.size());
    const uint32_t stringBytes = Padded(2 * count);
    TextRecord record{};
    record.text.emr = U_EMR{U_EMR_EXTTEXTOUTW, static_cast<uint32_t>(sizeof record) + stringBytes + 4 * count};
    record.text.rclBounds = ToInclusiveRectl(deviceDrawn);
    record.text.iGraphicsMode = U_GM_COMPATIBLE;
    record.text.exScale = record.text.eyScale = 100.0f * device_.widthMillimetres / device_.widthPixels;
    record.text.emrtext.ptlReference = U_POINTL{line.left, line.top};
    record.text.emrtext.nChars = count;
    record.text.emrtext.offString = sizeof record;
    record.text.emrtext.fOptions = U_ETO_CLIPPED;
    record.clip = ToRectl(box);
    record.offDx = sizeof record + stringBytes;
    char* at = Extend(record.text.emr.nSize);
    std::memcpy(at, &record, sizeof record);
    std::memcpy(at + sizeof record, text.data(), 2 * count);
    std::memset(at + sizeof record + 2 * count, 0, stringBytes - 2 * count);
    const auto each = static_cast<uint32_t>(advance);
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(at + record.offDx + 4 * i, &each, sizeof each);
    ++recordCount_;
    IncludeInBounds(bounds_, deviceDrawn);
}

std::optional<std::string> EmfSurface::Finish()
{
    Append(U_EMR_EOF, End{0, 0, sizeof(U_EMR) + sizeof(End)});
    if (failed_)
        return std::nullopt;

    const Rect bounds = bounds_.left < bounds_.right ? bounds_ : Rect{0, 0, 0, 0};
    auto toFrame = [](int pixels, int millimetres, int devicePixels) {
        return static_cast<int32_t>(std::lround(pixels * 100.0 * millimetres / devicePixels));
    };
    U_EMRHEADER header{};
    header.emr = U_EMR{U_EMR_HEADER, sizeof header};
    header.rclBounds = ToInclusiveRectl(bounds);
    header.rclFrame = U_RECTL{toFrame(bounds.left, device_.widthMillimetres, device_.widthPixels),
        toFrame(bounds.top, device_.heightMillimetres, device_.heightPixels),
        toFrame(bounds.right, device_.widthMillimetres, device_.widthPixels),
        toFrame(bounds.bottom, device_.heightMillimetres, device_.heightPixels)};
    header.dSignature = U_ENHMETA_SIGNATURE;
    header.nVersion = U_ENHMETA_VERSION;
    header.nBytes = static_cast<uint32_t>(size_);
    header.nRecords = recordCount_ + 1;
    header.nHandles = static_cast<uint16_t>(peakObject_ + 1);
    header.szlDevice = U_SIZEL{device_.widthPixels, device_.heightPixels};
    header.szlMillimeters = U_SIZEL{device_.widthMillimetres, device_.heightMillimetres};
    header.szlMicrometers = U_SIZEL{1000 * device_.widthMillimetres, 1000 * device_.heightMillimetres};
    std::memcpy(file_.data(), &header, sizeof header);
    file_.resize(size_);
    return std::move(file_);
}
