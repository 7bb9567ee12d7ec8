#include "barmark/EmfSurface.h"

#include <uemf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// Records are laid out as the host holds them, and the format is little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

U_RECTL ToRectl(const Rect& area)
{
    return U_RECTL{area.left, area.top, area.right, area.bottom};
}

// Header and text bounds are inclusive of their last pixel.
U_RECTL ToInclusiveRectl(const Rect& area)
{
    return U_RECTL{area.left, area.top, area.right - 1, area.bottom - 1};
}

int ScaleToDevice(int value, int origin, int windowExtent, int viewportExtent, int viewportOrigin)
{
    if (windowExtent == 0) // a mapping the device would refuse; bounds stay in logical units
        return value;
    return static_cast<int>(static_cast<long long>(value - origin) * viewportExtent / windowExtent) + viewportOrigin;
}

// The font record holds the plain logical font, without the optional parts that follow it.
struct FontRecord {
    U_EMR emr;
    uint32_t ihFont;
    U_LOGFONT font;
};

// The text record up to its string: the clipping rectangle and the offset of the advances
// follow the fixed part, as they do whenever the text is clipped.
struct TextRecord {
    U_EMREXTTEXTOUTW text;
    U_RECTL clip;
    U_OFFDX offDx;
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

char* EmfSurface::Extend(size_t size)
{
    if (file_.size() - size_ < size)
        Grow(size);
    char* end = file_.data() + size_;
    size_ += size;
    return end;
}

void EmfSurface::AppendBytes(const void* bytes, size_t size)
{
    std::memcpy(Extend(size), bytes, size);
}

// The record's own fields are set by the caller; its type and size are set here.
template <typename Record>
void EmfSurface::Append(Record record, uint32_t type)
{
    record.emr = U_EMR{type, sizeof record};
    std::memcpy(Extend(sizeof record), &record, sizeof record);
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
    Append(U_EMRSELECTOBJECT{{}, handle}, U_EMR_SELECTOBJECT);
}

void EmfSurface::DeleteObject(uint32_t handle)
{
    Append(U_EMRDELETEOBJECT{{}, handle}, U_EMR_DELETEOBJECT);
    objects_ &= ~(uint64_t{1} << handle);
}

Rect EmfSurface::ToDevice(const Rect& area) const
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

void EmfSurface::IncludeInBounds(const Rect& deviceArea)
{
    if (deviceArea.left >= deviceArea.right || deviceArea.top >= deviceArea.bottom)
        return;
    if (!bounds_) {
        bounds_ = deviceArea;
        return;
    }
    bounds_->left = std::min(bounds_->left, deviceArea.left);
    bounds_->top = std::min(bounds_->top, deviceArea.top);
    bounds_->right = std::max(bounds_->right, deviceArea.right);
    bounds_->bottom = std::max(bounds_->bottom, deviceArea.bottom);
}

void EmfSurface::SelectBrush(Colour colour)
{
    if (brush_ && brush_->second == colour)
        return;
    U_EMRCREATEBRUSHINDIRECT brush{};
    brush.ihBrush = CreateObject(0);
    brush.lb = logbrush_set(U_BS_SOLID, colorref3_set(colour.red, colour.green, colour.blue), 0);
    Append(brush, U_EMR_CREATEBRUSHINDIRECT);
    SelectObject(brush.ihBrush);
    if (brush_)
        DeleteObject(brush_->first);
    brush_ = std::pair{brush.ihBrush, colour};
}

void EmfSurface::FillRectangle(const Rect& area, Colour colour)
{
    SelectBrush(colour);
    if (!nullPenSelected_) {
        // A pen of its own rather than the stock null pen, which not every reader knows.
        U_EMRCREATEPEN pen{};
        pen.ihPen = CreateObject(0);
        pen.lopn = logpen_set(U_PS_NULL, U_POINT{0, 0}, colorref3_set(0, 0, 0));
        Append(pen, U_EMR_CREATEPEN);
        SelectObject(pen.ihPen);
        nullPenSelected_ = true;
    }
    Append(U_EMRRECTANGLE{{}, ToRectl(area)}, U_EMR_RECTANGLE);
    IncludeInBounds(ToDevice(area));
}

void EmfSurface::SetMapping(const Mapping& mapping)
{
    Append(U_EMRSETMAPMODE{{}, U_MM_ANISOTROPIC}, U_EMR_SETMAPMODE);
    Append(U_EMRSETWINDOWEXTEX{{}, {mapping.windowWidth, mapping.windowHeight}}, U_EMR_SETWINDOWEXTEX);
    Append(U_EMRSETWINDOWORGEX{{}, {mapping.windowX, mapping.windowY}}, U_EMR_SETWINDOWORGEX);
    Append(U_EMRSETVIEWPORTEXTEX{{}, {mapping.viewportWidth, mapping.viewportHeight}}, U_EMR_SETVIEWPORTEXTEX);
    Append(U_EMRSETVIEWPORTORGEX{{}, {mapping.viewportX, mapping.viewportY}}, U_EMR_SETVIEWPORTORGEX);
    mapping_ = mapping;
    identityMapping_ = mapping.windowWidth == mapping.viewportWidth && mapping.windowHeight == mapping.viewportHeight
        && mapping.windowX == mapping.viewportX && mapping.windowY == mapping.viewportY;
}

FontHandle EmfSurface::CreateAndSelectFont(const FontDescription& font)
{
    uint16_t face[U_LF_FACESIZE] = {};
    std::copy_n(font.face.begin(), std::min<size_t>(font.face.size(), U_LF_FACESIZE - 1), face);
    FontRecord record{};
    record.ihFont = CreateObject(font.height);
    record.font = logfont_set(font.height, font.width, font.escapement, font.orientation, font.weight, font.italic,
        font.underline, font.strikeOut, font.charSet, font.outputPrecision, font.clipPrecision, font.quality,
        font.pitchAndFamily, face);
    Append(record, U_EMR_EXTCREATEFONTINDIRECTW);
    FontHandle previous = font_;
    SelectFont(record.ihFont);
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
    Append(U_EMRSETBKMODE{{}, static_cast<uint32_t>(mode)}, U_EMR_SETBKMODE);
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
    AppendBytes(&record, sizeof record);
    AppendBytes(text.data(), 2 * count);
    const uint16_t padding = 0;
    AppendBytes(&padding, stringBytes - 2 * count);
    const auto each = static_cast<uint32_t>(advance);
    for (uint32_t i = 0; i < count; ++i)
        AppendBytes(&each, sizeof each);
    ++recordCount_;
    IncludeInBounds(deviceDrawn);
}

std::optional<std::string> EmfSurface::Finish()
{
    U_EMREOF end{};
    const uint32_t endSize = sizeof end + sizeof(uint32_t); // the size again, after no palette
    end.emr = U_EMR{U_EMR_EOF, endSize};
    AppendBytes(&end, sizeof end);
    AppendBytes(&endSize, sizeof endSize);
    ++recordCount_;
    if (failed_)
        return std::nullopt;

    Rect bounds = bounds_.value_or(Rect{0, 0, 0, 0});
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
