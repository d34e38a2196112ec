// SPDX-License-Identifier: MIT
// One token of layout text, with the position of its first character.
#pragma once

#include "LayoutTree.h"

#include <cstdint>
#include <string>

namespace clipview {

enum class TokenKind {
    Identifier,
    String,
    Integer,
    Colon,
    Equals,
    Dot,
    Comma,
    OpenBrace,
    CloseBrace,
    OpenBracket,
    CloseBracket,
    End,
};

struct LayoutToken {
    TokenKind kind = TokenKind::End;
    // Identifier: the name; String: the decoded text; others: the characters as written.
    std::string text;
    std::int32_t integer = 0;
    SourcePosition position;
};

} // namespace clipview
