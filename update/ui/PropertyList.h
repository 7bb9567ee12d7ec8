#pragma once

#include "update/ui/OleColor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The saved properties of a control, as the window that holds it keeps them: names with
// values, in the order they were written (the order is part of the saved form).
using PropertyValue = std::variant<bool, std::int32_t, OleColor>;

struct SavedProperty {
    std::string name;
    PropertyValue value;

    friend bool operator==(const SavedProperty&, const SavedProperty&) = default;
};

using PropertyList = std::vector<SavedProperty>;

// The first value saved under name, or null when there is none.
const PropertyValue* FindProperty(const PropertyList& properties, std::string_view name);
