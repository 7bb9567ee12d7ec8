#pragma once

#include "update/ui/OleColor.h"
#include "update/ui/PropertyList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The names properties are saved and reported under.
namespace BarProperty {
inline constexpr std::string_view Orientation = "Orientation";
inline constexpr std::string_view Min = "Min";
inline constexpr std::string_view Max = "Max";
inline constexpr std::string_view Smooth = "Smooth";
inline constexpr std::string_view BorderStyle = "BorderStyle";
inline constexpr std::string_view BackColor = "BackColor";
inline constexpr std::string_view ForeColor = "ForeColor";
inline constexpr std::string_view Position = "Position";
inline constexpr std::string_view Step = "Step";
} // namespace BarProperty

// Both are 32-bit values: a saved window may hold any number, and every number other than
// the ones named draws as horizontal and without a border.
enum class BarOrientation : std::int32_t { Horizontal = 0, Vertical = 1 };
enum class BarBorder : std::int32_t { None = 0, Thin = 1, Sunken = 2 };

// The progress bar's properties and their rules, apart from any drawing, so that they can be
// checked without a window: what a new bar holds, what is saved and read back (and in which
// order), which setter reports a change, and what share of the bar a position fills.
//
// A new bar holds Min 1, Max 100, the highlight as bar colour, Step 1 and zero or false for
// the rest (black background included); reading saved properties assumes other values for the
// names that are missing (border 1, range 0 to 100, the button face as background).
// Position may lie outside the range: it is kept as set and drawn clamped to the range.
class ProgressBarModel {
public:
    using ChangeListener = std::function<void(std::string_view name)>;

    BarOrientation Orientation() const { return orientation_; }
    std::int32_t Min() const { return min_; }
    std::int32_t Max() const { return max_; }
    bool Smooth() const { return smooth_; }
    BarBorder BorderStyle() const { return borderStyle_; }
    OleColor BackColor() const { return backColor_; }
    OleColor ForeColor() const { return foreColor_; }
    std::int32_t Position() const { return position_; }
    std::int32_t Step() const { return step_; }

    // Each does nothing for the value already held; otherwise it stores the value and tells
    // every listener the property's name. A change of Orientation or Smooth keeps all others.
    void SetOrientation(BarOrientation value);
    void SetMin(std::int32_t value);
    void SetMax(std::int32_t value);
    void SetSmooth(bool value);
    void SetBorderStyle(BarBorder value);
    void SetBackColor(OleColor value);
    void SetForeColor(OleColor value);
    void SetPosition(std::int32_t value);
    void SetStep(std::int32_t value);

    // Moves Position by Step from where the bar stands; past Max it starts over at Min, below
    // Min (a negative step) at Max.
    void StepIt();

    // The saved properties in their order, each left out while it holds its default.
    PropertyList SaveProperties() const;
    // Reads Smooth, Orientation, BorderStyle, ForeColor, BackColor, Min, Max and Step in that
    // order through the setters; a missing name takes its default. Position is left as it is.
    // Returns the names whose saved value was of the wrong kind (they took their default).
    std::vector<std::string> LoadProperties(const PropertyList& saved);

    void Subscribe(ChangeListener listener);

    // How much of length (pixels along the bar) the position fills: Position clamped to the
    // range, rounded to the nearest pixel; nothing when Max is not above Min.
    int FilledLength(int length) const;
    // Position clamped to the range; Min when Max is not above Min.
    std::int32_t DrawnPosition() const;

private:
    template <typename Value>
    void Set(Value& member, Value value, std::string_view name);

    BarOrientation orientation_ = BarOrientation::Horizontal;
    std::int32_t min_ = 1;
    std::int32_t max_ = 100;
    bool smooth_ = false;
    BarBorder borderStyle_ = BarBorder::None;
    OleColor backColor_ {};
    OleColor foreColor_ = SystemHighlight;
    std::int32_t position_ = 0;
    std::int32_t step_ = 1;
    std::vector<ChangeListener> listeners_;
};
