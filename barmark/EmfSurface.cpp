#include "barmark/EmfSurface.h"

#include <uemf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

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

std::vector<uint16_t> ToUtf16Units(std::u16string_view text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

int ScaleToDevice(int value, int origin, int windowExtent, int viewportExtent, int viewportOrigin)
{
    if (windowExtent == 0) // a mapping the device would refuse; bounds stay in logical units
        return value;
    return static_cast<int>(static_cast<long long>(value - origin) * viewportExtent / windowExtent) + viewportOrigin;
}

} // namespace

// The object numbers in use, as libUEMF hands them out.
struct EmfSurface::HandleTable {
    HandleTable()
    {
        if (emf_htable_create(16, 16, &table) != 0)
            table = nullptr;
    }
    ~HandleTable()
    {
        if (table)
            emf_htable_free(&table);
    }
    EMFHANDLES* table = nullptr;
};

EmfSurface::EmfSurface(ReferenceDevice device)
    : device_(device)
    , handleTable_(std::make_unique<HandleTable>())
    , failed_(!handleTable_->table)
    , font_(U_SYSTEM_FONT)
{
    records_.reserve(4096);
}

EmfSurface::~EmfSurface() = default;

int EmfSurface::CharacterAdvance(int cellHeight)
{
    // Digits advance 1139 of the face's 2048 units to the em; the cell is 2288 units high.
    return static_cast<int>(std::lround(cellHeight * 1139.0 / 2288.0));
}

void EmfSurface::Append(char* record)
{
    if (!record) {
        failed_ = true;
        return;
    }
    const auto* header = reinterpret_cast<const U_EMR*>(record);
    records_.append(record, header->nSize);
    ++recordCount_;
    std::free(record);
}

Rect EmfSurface::ToDevice(const Rect& area) const
{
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
    uint32_t handle = 0;
    U_LOGBRUSH solid = logbrush_set(U_BS_SOLID, colorref3_set(colour.red, colour.green, colour.blue), 0);
    Append(createbrushindirect_set(&handle, handleTable_->table, solid));
    Append(U_EMRSELECTOBJECT_set(handle));
    if (brush_)
        Append(deleteobject_set(&brush_->first, handleTable_->table));
    brush_ = std::pair{handle, colour};
}

void EmfSurface::FillRectangle(const Rect& area, Colour colour)
{
    SelectBrush(colour);
    if (!nullPenSelected_) {
        // A pen of its own rather than the stock null pen, which not every reader knows.
        uint32_t pen = 0;
        Append(createpen_set(&pen, handleTable_->table, logpen_set(U_PS_NULL, U_POINT{0, 0}, colorref3_set(0, 0, 0))));
        Append(U_EMRSELECTOBJECT_set(pen));
        nullPenSelected_ = true;
    }
    Append(U_EMRRECTANGLE_set(ToRectl(area)));
    IncludeInBounds(ToDevice(area));
}

void EmfSurface::SetMapping(const Mapping& mapping)
{
    Append(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    Append(U_EMRSETWINDOWEXTEX_set(sizel_set(mapping.windowWidth, mapping.windowHeight)));
    Append(U_EMRSETWINDOWORGEX_set(point32_set(mapping.windowX, mapping.windowY)));
    Append(U_EMRSETVIEWPORTEXTEX_set(sizel_set(mapping.viewportWidth, mapping.viewportHeight)));
    Append(U_EMRSETVIEWPORTORGEX_set(point32_set(mapping.viewportX, mapping.viewportY)));
    mapping_ = mapping;
}

FontHandle EmfSurface::CreateAndSelectFont(const FontDescription& font)
{
    std::vector<uint16_t> face = ToUtf16Units(font.face);
    face.resize(std::min<size_t>(face.size(), U_LF_FACESIZE - 1));
    face.push_back(0);
    U_LOGFONT logFont = logfont_set(font.height, font.width, font.escapement, font.orientation, font.weight,
        font.italic, font.underline, font.strikeOut, font.charSet, font.outputPrecision, font.clipPrecision,
        font.quality, font.pitchAndFamily, face.data());

    uint32_t handle = 0;
    Append(extcreatefontindirectw_set(&handle, handleTable_->table, reinterpret_cast<const char*>(&logFont), nullptr));
    fontHeights_.emplace_back(handle, font.height);
    FontHandle previous = font_;
    SelectFont(handle);
    return previous;
}

void EmfSurface::SelectFont(FontHandle font)
{
    Append(U_EMRSELECTOBJECT_set(font));
    font_ = font;
}

int EmfSurface::SelectedFontHeight() const
{
    for (const auto& [handle, height] : fontHeights_) {
        if (handle == font_)
            return height;
    }
    return 16; // the system font's cell on a screen of 96 dots per inch
}

BackgroundMode EmfSurface::SetBackgroundMode(BackgroundMode mode)
{
    Append(U_EMRSETBKMODE_set(static_cast<uint32_t>(mode)));
    return std::exchange(backgroundMode_, mode);
}

void EmfSurface::DrawCentredText(std::u16string_view text, const Rect& box)
{
    // Nothing is drawn, and libUEMF builds no text record of no characters.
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

    std::vector<uint16_t> units = ToUtf16Units(text);
    std::vector<uint32_t> advances(units.size(), static_cast<uint32_t>(advance));
    char* emrText = emrtext_set(point32_set(line.left, line.top), static_cast<U_NUM_STR>(units.size()), 2,
        units.data(), U_ETO_CLIPPED, ToRectl(box), advances.data());
    if (!emrText) {
        failed_ = true;
        return;
    }
    const U_FLOAT hundredthsOfMillimetrePerPixel = 100.0f * device_.widthMillimetres / device_.widthPixels;
    Append(U_EMREXTTEXTOUTW_set(ToInclusiveRectl(deviceDrawn), U_GM_COMPATIBLE, hundredthsOfMillimetrePerPixel,
        hundredthsOfMillimetrePerPixel, reinterpret_cast<PU_EMRTEXT>(emrText)));
    std::free(emrText);
    IncludeInBounds(deviceDrawn);
}

std::optional<std::string> EmfSurface::Finish()
{
    EMFTRACK track{};
    Append(U_EMREOF_set(0, nullptr, &track));

    Rect bounds = bounds_.value_or(Rect{0, 0, 0, 0});
    auto toFrame = [](int pixels, int millimetres, int devicePixels) {
        return static_cast<int32_t>(std::lround(pixels * 100.0 * millimetres / devicePixels));
    };
    U_RECTL frame{toFrame(bounds.left, device_.widthMillimetres, device_.widthPixels),
        toFrame(bounds.top, device_.heightMillimetres, device_.heightPixels),
        toFrame(bounds.right, device_.widthMillimetres, device_.widthPixels),
        toFrame(bounds.bottom, device_.heightMillimetres, device_.heightPixels)};
    char* headerRecord = U_EMRHEADER_set(ToInclusiveRectl(bounds), frame, nullptr, 0, nullptr,
        sizel_set(device_.widthPixels, device_.heightPixels),
        sizel_set(device_.widthMillimetres, device_.heightMillimetres), 0);
    if (failed_ || !headerRecord) {
        std::free(headerRecord);
        return std::nullopt;
    }

    U_EMRHEADER header;
    std::memcpy(&header, headerRecord, sizeof header);
    std::string file(headerRecord, header.emr.nSize);
    std::free(headerRecord);
    file += records_;

    header.rclBounds = ToInclusiveRectl(bounds);
    header.rclFrame = frame;
    header.nBytes = static_cast<uint32_t>(file.size());
    header.nRecords = recordCount_ + 1;
    header.nHandles = static_cast<uint16_t>(handleTable_->table->peak + 1);
    std::memcpy(file.data(), &header, sizeof header);
    return file;
}
