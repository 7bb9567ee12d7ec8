#include "update/ui/PropertyList.h"

#include <algorithm>

const PropertyValue* FindProperty(const PropertyList& properties, std::string_view name)
{
    auto found = std::find_if(properties.begin(), properties.end(),
                              [name](const SavedProperty& property) { return property.name == name; });
    return found == properties.end() ? nullptr : &found->value;
}
