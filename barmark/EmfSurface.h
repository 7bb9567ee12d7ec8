#pragma once

#include "barmark/DrawingSurface.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
class EmfSurface final : public DrawingSurface {
public:
    explicit EmfSurface(ReferenceDevice device = {});
    ~EmfSurface() override;
    EmfSurface(const EmfSurface&) = delete;
    EmfSurface& operator=(const EmfSurface&) = delete;

    void FillRectangle(const Rect& area, Colour colour) override;
    void SetMapping(const Mapping& mapping) override;
    FontHandle CreateAndSelectFont(const FontDescription& font) override;
    void SelectFont(FontHandle font) override;
    BackgroundMode SetBackgroundMode(BackgroundMode mode) override;
    void DrawCentredText(std::u16string_view text, const Rect& box) override;

    // The whole file, header and end record included; nothing when memory ran out. Called
    // once, when the picture is complete.
    std::optional<std::string> Finish();

    // The advance of every character in a font of that cell height: the digits' advance
    // in the face the picture names, which all its digits share.
    static int CharacterAdvance(int cellHeight);

private:
    void Append(char* record);
    void SelectBrush(Colour colour);
    Rect ToDevice(const Rect& area) const;
    void IncludeInBounds(const Rect& deviceArea);
    int SelectedFontHeight() const;

    struct HandleTable;

    ReferenceDevice device_;
    std::unique_ptr<HandleTable> handleTable_;
    std::string records_;
    uint32_t recordCount_ = 0;
    bool failed_ = false;
    Mapping mapping_;
    std::optional<Rect> bounds_;
    std::optional<std::pair<uint32_t, Colour>> brush_;
    bool nullPenSelected_ = false;
    FontHandle font_;
    std::vector<std::pair<FontHandle, int>> fontHeights_;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
};
