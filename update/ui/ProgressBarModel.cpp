#include "update/ui/ProgressBarModel.h"

#include <algorithm>

namespace {

// The values assumed for names missing from the saved properties.
constexpr BarBorder SavedBorder = BarBorder::Thin;
constexpr bool SavedSmooth = false;
constexpr BarOrientation SavedOrientation = BarOrientation::Horizontal;
constexpr OleColor SavedForeColor = SystemHighlight;
constexpr OleColor SavedBackColor = SystemButtonFace;
constexpr std::int32_t SavedMin = 0;
constexpr std::int32_t SavedMax = 100;
constexpr std::int32_t SavedStep = 1;

template <typename Value>
void Keep(PropertyList& saved, std::string_view name, Value value, Value fallback)
{
    if (value != fallback)
        saved.push_back({std::string(name), value});
}

template <typename Value>
Value Read(const PropertyList& saved, std::string_view name, Value fallback, std::vector<std::string>& rejected)
{
    const PropertyValue* found = FindProperty(saved, name);
    if (!found)
        return fallback;
    if (const Value* value = std::get_if<Value>(found))
        return *value;
    rejected.emplace_back(name);
    return fallback;
}

template <typename Enumeration>
Enumeration ReadEnumeration(const PropertyList& saved, std::string_view name, Enumeration fallback,
                            std::vector<std::string>& rejected)
{
    return static_cast<Enumeration>(Read(saved, name, static_cast<std::int32_t>(fallback), rejected));
}

template <typename Enumeration>
void KeepEnumeration(PropertyList& saved, std::string_view name, Enumeration value, Enumeration fallback)
{
    Keep(saved, name, static_cast<std::int32_t>(value), static_cast<std::int32_t>(fallback));
}

} // namespace

template <typename Value>
void ProgressBarModel::Set(Value& member, Value value, std::string_view name)
{
    if (member == value)
        return;
    member = value;
    for (const ChangeListener& listener : listeners_)
        listener(name);
}

void ProgressBarModel::SetOrientation(BarOrientation value) { Set(orientation_, value, BarProperty::Orientation); }
void ProgressBarModel::SetMin(std::int32_t value) { Set(min_, value, BarProperty::Min); }
void ProgressBarModel::SetMax(std::int32_t value) { Set(max_, value, BarProperty::Max); }
void ProgressBarModel::SetSmooth(bool value) { Set(smooth_, value, BarProperty::Smooth); }
void ProgressBarModel::SetBorderStyle(BarBorder value) { Set(borderStyle_, value, BarProperty::BorderStyle); }
void ProgressBarModel::SetBackColor(OleColor value) { Set(backColor_, value, BarProperty::BackColor); }
void ProgressBarModel::SetForeColor(OleColor value) { Set(foreColor_, value, BarProperty::ForeColor); }
void ProgressBarModel::SetPosition(std::int32_t value) { Set(position_, value, BarProperty::Position); }
void ProgressBarModel::SetStep(std::int32_t value) { Set(step_, value, BarProperty::Step); }

void ProgressBarModel::StepIt()
{
    // From where the bar stands, in 64 bits so that a step past the ends of the 32-bit range
    // wraps like any other.
    std::int64_t next = std::int64_t {DrawnPosition()} + step_;
    if (next > max_)
        next = min_;
    else if (next < min_)
        next = max_;
    SetPosition(static_cast<std::int32_t>(next));
}

PropertyList ProgressBarModel::SaveProperties() const
{
    PropertyList saved;
    KeepEnumeration(saved, BarProperty::BorderStyle, borderStyle_, SavedBorder);
    Keep(saved, BarProperty::Smooth, smooth_, SavedSmooth);
    KeepEnumeration(saved, BarProperty::Orientation, orientation_, SavedOrientation);
    Keep(saved, BarProperty::ForeColor, foreColor_, SavedForeColor);
    Keep(saved, BarProperty::BackColor, backColor_, SavedBackColor);
    Keep(saved, BarProperty::Min, min_, SavedMin);
    Keep(saved, BarProperty::Max, max_, SavedMax);
    Keep(saved, BarProperty::Step, step_, SavedStep);
    return saved;
}

std::vector<std::string> ProgressBarModel::LoadProperties(const PropertyList& saved)
{
    std::vector<std::string> rejected;
    SetSmooth(Read(saved, BarProperty::Smooth, SavedSmooth, rejected));
    SetOrientation(ReadEnumeration(saved, BarProperty::Orientation, SavedOrientation, rejected));
    SetBorderStyle(ReadEnumeration(saved, BarProperty::BorderStyle, SavedBorder, rejected));
    SetForeColor(Read(saved, BarProperty::ForeColor, SavedForeColor, rejected));
    SetBackColor(Read(saved, BarProperty::BackColor, SavedBackColor, rejected));
    SetMin(Read(saved, BarProperty::Min, SavedMin, rejected));
    SetMax(Read(saved, BarProperty::Max, SavedMax, rejected));
    SetStep(Read(saved, BarProperty::Step, SavedStep, rejected));
    return rejected;
}

void ProgressBarModel::Subscribe(ChangeListener listener)
{
    listeners_.push_back(std::move(listener));
}

int ProgressBarModel::FilledLength(int length) const
{
    if (max_ <= min_ || length <= 0)
        return 0;
    // Both factors fit in 32 bits, so their product (and half the divisor) fits in 63.
    std::int64_t done = std::int64_t {DrawnPosition()} - min_;
    std::int64_t span = std::int64_t {max_} - min_;
    return static_cast<int>((done * length + span / 2) / span);
}

std::int32_t ProgressBarModel::DrawnPosition() const
{
    return max_ <= min_ ? min_ : std::clamp(position_, min_, max_);
}
