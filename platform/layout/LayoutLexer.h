// SPDX-License-Identifier: MIT
// Splits layout text into tokens, tracking the line and column of each.
#pragma once

#include "LayoutToken.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace clipview {

class LayoutLexer {
public:
    // Keeps a view of text, which must outlive the lexer. Throws LayoutError at the first byte
    // that is not well-formed UTF-8.
    LayoutLexer(std::string_view text, std::string_view sourceName);

    // Returns End at the end of the text, again on every later call. Throws LayoutError at a
    // character that starts no token and in a malformed string or number.
    LayoutToken Next();

private:
    bool AtEnd() const { return offset_ == text_.size(); }
    char Peek() const { return text_[offset_]; }
    SourcePosition Position() const { return {line_, column_}; }
    void Advance();
    void SkipBlanksAndComments();

    LayoutToken LexIdentifier(LayoutToken token);
    LayoutToken LexInteger(LayoutToken token);
    LayoutToken LexString(LayoutToken token);
    void LexEscape(std::string& decoded);
    void LexCodePointEscape(SourcePosition escape, std::string& decoded);

    // The character at the current offset as a message shows it.
    std::string DescribeCharacter() const;
    [[noreturn]] void Fail(SourcePosition position, std::string what) const;

    std::string_view text_;
    std::string sourceName_;
    std::size_t offset_ = 0;
    int line_ = 1;
    int column_ = 1;
};

} // namespace clipview
