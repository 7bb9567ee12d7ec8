#pragma once

#include "barmark/DrawingSurface.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// The device the picture's units are measured against: a screen of 96 dots per inch.
struct ReferenceDevice {
    int widthPixels = 1920;
    int heightPixels = 1440;
    int widthMillimetres = 508;
    int heightMillimetres = 381;
};

// Records the drawing operations as an enhanced metafile in memory. Fills are a solid brush
// with the null pen and a rectangle; text is one clipped string with the advance of every
// character; the header's bounds and frame cover what was drawn.
//
// The file is laid out record by record in one buffer: a caller that hands the buffer of one
// picture to the surface of the next draws it without allocating.
class EmfSurface final : public DrawingSurface {
public:
    // The buffer's content is dropped; its capacity is kept.
    explicit EmfSurface(std::string buffer = {}, ReferenceDevice device = {});
    EmfSurface(const EmfSurface&) = delete;
    EmfSurface& operator=(const EmfSurface&) = delete;

    void FillRectangle(const Rect& area, Colour colour) override;
    void FillRectangles(std::span<const Rect> areas, Colour colour) override;
    void SetMapping(const Mapping& mapping) override;
    FontHandle CreateAndSelectFont(const FontDescription& font) override;
    void SelectFont(FontHandle font) override;
    BackgroundMode SetBackgroundMode(BackgroundMode mode) override;
    void DrawCentredText(std::u16string_view text, const Rect& box) override;

    // The whole file, header and end record included, in the buffer the surface was given;
    // nothing when the picture needed more objects at once than the surface can name.
    // Called once, when the picture is complete.
    std::optional<std::string> Finish();

    // The advance of every character in a font of that cell height: the digits' advance
    // in the face the picture names, which all its digits share.
    static int CharacterAdvance(int cellHeight);

    // Objects that can exist at once; the library's pictures need four.
    static constexpr uint32_t MaxObjects = 63;

private:
    // A record: its type and size, then the fields.
    template <typename Fields>
    void Append(uint32_t type, const Fields& fields);
    // The next size bytes of the file, to be written.
    char* Extend(size_t size);
    void Grow(size_t size);
    // Takes the lowest object number free; fonts keep their height with it.
    uint32_t CreateObject(int fontHeight);
    void SelectObject(uint32_t handle);
    void DeleteObject(uint32_t handle);
    // Creates and selects a brush of that colour in place of the one selected.
    void SelectBrush(Colour colour);
    void SelectNullPen();
    Rect ToDevice(const Rect& area) const;
    int SelectedFontHeight() const;

    ReferenceDevice device_;
    std::string file_; // the first size_ bytes are the file so far
    size_t size_ = 0;
    uint32_t recordCount_ = 0;
    bool failed_ = false;
    // Bit n set: object n exists. Object 0 is never handed out.
    uint64_t objects_ = 1;
    uint32_t peakObject_ = 0;
    std::array<int, MaxObjects + 1> fontHeights_{}; // 0: not a font
    Mapping mapping_;
    bool identityMapping_ = true;
    // Empty until something is drawn.
    Rect bounds_{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
        std::numeric_limits<int>::min()};
    uint32_t brush_ = 0; // none yet
    Colour brushColour_;
    bool nullPenSelected_ = false;
    FontHandle font_;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
};
