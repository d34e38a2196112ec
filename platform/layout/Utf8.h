// SPDX-License-Identifier: MIT
// UTF-8 checks and encoding for the layout reader.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace clipview {

// The byte offset where the first ill-formed sequence starts (overlong forms, surrogates and
// code points past U+10FFFF included), or nothing when the whole text is well formed.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text);

// Takes a code point of the Basic Multilingual Plane, the range a "\u" escape can name.
void AppendUtf8(std::string& text, char16_t codePoint);

inline bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace clipview
