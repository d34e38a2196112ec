// SPDX-License-Identifier: MIT
// The tree a layout text describes: objects with their class, properties and child objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace clipview {

// Lines and columns start at 1; a column counts code points, not bytes.
struct SourcePosition {
    int line = 0;
    int column = 0;
};

struct LayoutValue {
    enum class Kind { String, Integer, Identifier, Set };

    Kind kind = Kind::String;
    // String: the decoded text; Identifier: the name.
    std::string text;
    std::int32_t integer = 0;
    // Set: the names between the brackets, in order.
    std::vector<std::string> items;
    SourcePosition position;
};

struct LayoutProperty {
    // Dotted for a field of a property, as in "Font.Name".
    std::string path;
    SourcePosition position;
    LayoutValue value;
};

struct LayoutObject {
    std::string name;
    std::string className;
    SourcePosition position;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;
};

} // namespace clipview
