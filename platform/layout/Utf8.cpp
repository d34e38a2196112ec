// SPDX-License-Identifier: MIT
// UTF-8 checks and encoding for the layout reader.
#include "Utf8.h"

namespace clipview {

namespace {

// The length of the well-formed sequence at the start of text, or 0 when it is ill formed.
std::size_t ValidSequenceLength(std::string_view text)
{
    // text must not be empty, as the lead byte is read unchecked; the loop in FindInvalidUtf8
    // guarantees that.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        // Continuation bytes 0x80 to 0xBF and leads from 0xF8 up match no pattern, so neither can
        // start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is ill formed; testing this first keeps text[i]
    // below within bounds.
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsUtf8Continuation(text[i]))
            return 0;
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // C0 80 has the shape of a two-byte sequence but decodes to 0, below its smallest of 0x80, so
    // it is refused as overlong.
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate)
        return 0;
    return length;
}

} // namespace

std::optional<std::size_t> FindInvalidUtf8(std::string_view text)
{
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t length = ValidSequenceLength(text.substr(offset));
        if (length == 0)
            return offset;
        offset += length;
    }
    return std::nullopt;
}

void AppendUtf8(std::string& text, char16_t codePoint)
{
    auto append = [&text](unsigned byte) { text += static_cast<char>(byte); };
    if (codePoint < 0x80) {
        append(codePoint);
    } else if (codePoint < 0x800) {
        // U+00E9 splits into its top bits, 3, and its low six bits, 0x29, giving C3 A9.
        append(0xC0 | (codePoint >> 6));
        append(0x80 | (codePoint & 0x3F));
    } else {
        append(0xE0 | (codePoint >> 12));
        append(0x80 | ((codePoint >> 6) & 0x3F));
        append(0x80 | (codePoint & 0x3F));
    }
}

} // namespace clipview
