/*
 * Stands in for a real drawing surface and writes down each call as a DrawingOperation instead of
 * drawing. A test hands it to drawing code, then reads the operations in call order or picks out
 * one kind with All. An operation fills only the fields its kind uses, and the others keep their
 * empty values.
 */
#pragma once

#include "barmark/DrawingSurface.h"

#include <string>
#include <vector>

// Keeps every drawing operation in order, for tests of what a picture is made of.
struct DrawingOperation {
    enum Kind { Fill, SetMapping, CreateFont, SelectFont, SetBackground, DrawText };
    Kind kind;
    Rect area;              // Fill: the area; DrawText: the box
    Colour colour;          // Fill
    Mapping mapping;        // SetMapping
    FontDescription font;   // CreateFont
    FontHandle handle = 0;  // SelectFont
    BackgroundMode mode{};  // SetBackground
    std::u16string text;    // DrawText
};

class RecordingSurface final : public DrawingSurface {
public:
    // Differs from the 0 an operation starts with, so a recorded selection of 7 shows that the
    // caller passed on the handle it was given.
    static constexpr FontHandle DefaultFont = 7;

    void FillRectangle(const Rect& area, Colour colour) override
    {
        Add(DrawingOperation::Fill).area = area;
        operations.back().colour = colour;
    }
    void SetMapping(const Mapping& mapping) override { Add(DrawingOperation::SetMapping).mapping = mapping; }
    FontHandle CreateAndSelectFont(const FontDescription& font) override
    {
        Add(DrawingOperation::CreateFont).font = font;
        return DefaultFont;
    }
    void SelectFont(FontHandle font) override { Add(DrawingOperation::SelectFont).handle = font; }
    BackgroundMode SetBackgroundMode(BackgroundMode mode) override
    {
        Add(DrawingOperation::SetBackground).mode = mode;
        // The answer is Opaque whatever was set before, so code that restores the previous mode is
        // seen to set Opaque again.
        return BackgroundMode::Opaque;
    }
    void DrawCentredText(std::u16string_view text, const Rect& box) override
    {
        Add(DrawingOperation::DrawText).area = box;
        operations.back().text = text;
    }

    // Returns copies in the order of the calls, or an empty list when the kind did not occur.
    std::vector<DrawingOperation> All(DrawingOperation::Kind kind) const
    {
        std::vector<DrawingOperation> found;
        for (const DrawingOperation& operation : operations) {
            if (operation.kind == kind)
                found.push_back(operation);
        }
        return found;
    }

    std::vector<DrawingOperation> operations;

private:
    // The reference is good only until the next Add, which may move the vector's elements.
    DrawingOperation& Add(DrawingOperation::Kind kind)
    {
        operations.push_back(DrawingOperation{kind, {}, {}, {}, {}, 0, {}, {}});
        return operations.back();
    }
};
