// SPDX-License-Identifier: MIT
// Reads the layout text of a window into a tree of objects and properties.
#pragma once

#include "LayoutTree.h"

#include <cstddef>
#include <string_view>

namespace clipview {

// Nesting deeper than this, or text longer, is refused, so hostile text cannot exhaust the
// stack or memory.
inline constexpr int kMaxLayoutDepth = 32;
inline constexpr std::size_t kMaxLayoutBytes = std::size_t{1} << 20;

// Returns the root object. Throws LayoutError naming sourceName, line and column at the first
// fault: bad UTF-8 or syntax, an integer out of int32 range, nesting too deep, an object name
// used twice anywhere, or a property path given twice in one object.
LayoutObject ParseLayout(std::string_view text, std::string_view sourceName);

} // namespace clipview
