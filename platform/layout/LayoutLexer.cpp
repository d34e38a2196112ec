// SPDX-License-Identifier: MIT
// Splits layout text into tokens, tracking the line and column of each.
#include "LayoutLexer.h"

#include "LayoutError.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace clipview {

namespace {

// Turns layout text into tokens on demand, one for each call of Next. The constructor first checks
// the whole text for valid UTF-8, so later code can rely on complete characters. Next skips blanks
// and comments, then lets the first character choose how the token is read. The reading methods
// share one offset, line and column, moved byte by byte through Advance. Peek does no bounds
// check, so the end of the text must be ruled out before it is called. Faults leave as
// LayoutError.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII only: a letter such as 'é' starts no token and is refused outside strings and comments.
bool IsIdentifierStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || IsDigit(c); }

bool IsControl(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20, so
    // UTF-8 text would count as control characters without the cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<TokenKind> PunctuationKind(char c)
{
    switch (c) {
    case ':': return TokenKind::Colon;
    case '=': return TokenKind::Equals;
    case '.': return TokenKind::Dot;
    case ',': return TokenKind::Comma;
    case '{': return TokenKind::OpenBrace;
    case '}': return TokenKind::CloseBrace;
    case '[': return TokenKind::OpenBracket;
    case ']': return TokenKind::CloseBracket;
    default: return std::nullopt;
    }
}

std::string CodePointName(unsigned codePoint)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", codePoint);
    return name;
}

} // namespace

LayoutLexer::LayoutLexer(std::string_view text, std::string_view sourceName)
    : text_(text), sourceName_(sourceName)
{
    const std::optional<std::size_t> invalid = FindInvalidUtf8(text_);
    if (!invalid)
        return;
    // Walks to the bad byte instead of jumping there, because only Advance keeps the line and
    // column that the message needs.
    while (offset_ < *invalid)
        Advance();
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(Peek()));
    Fail(Position(), std::string("invalid UTF-8 byte ") + byte);
}

LayoutToken LayoutLexer::Next()
{
    SkipBlanksAndComments();
    LayoutToken token;
    // Taken after the blanks are skipped, so it marks the token's own first character. At the end
    // of the text the token goes back with its default kind, End, and nothing moves, so a further
    // call gives the same.
    token.position = Position();
    if (AtEnd())
        return token;
    const char c = Peek();
    if (IsIdentifierStart(c))
        return LexIdentifier(std::move(token));
    if (IsDigit(c) || c == '-')
        return LexInteger(std::move(token));
    if (c == '"')
        return LexString(std::move(token));
    if (const std::optional<TokenKind> kind = PunctuationKind(c)) {
        token.kind = *kind;
        token.text = c;
        Advance();
        return token;
    }
    Fail(token.position, "unexpected character " + DescribeCharacter());
}

// Must not be called at the end of the text. Columns count characters, not bytes: continuation
// bytes add nothing, so the two bytes of 'é' move the column by one.
void LayoutLexer::Advance()
{
    const char c = text_[offset_++];
    if (c == '\n') {
        ++line_;
        column_ = 1;
    } else if (!IsUtf8Continuation(c)) {
        ++column_;
    }
}

void LayoutLexer::SkipBlanksAndComments()
{
    while (!AtEnd()) {
        const char c = Peek();
        if (c == '#') {
            // Stops before the line feed, which the outer loop then takes as a blank.
            while (!AtEnd() && Peek() != '\n')
                Advance();
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            Advance();
        } else {
            return;
        }
    }
}

LayoutToken LayoutLexer::LexIdentifier(LayoutToken token)
{
    const std::size_t start = offset_;
    while (!AtEnd() && IsIdentifierPart(Peek()))
        Advance();
    token.kind = TokenKind::Identifier;
    token.text = text_.substr(start, offset_ - start);
    return token;
}

LayoutToken LayoutLexer::LexInteger(LayoutToken token)
{
    const std::size_t start = offset_;
    const bool negative = Peek() == '-';
    if (negative)
        Advance();
    if (AtEnd() || !IsDigit(Peek()))
        Fail(Position(), "expected a digit after '-', found " + DescribeCharacter());
    // Capped just past the int32 range so a long run of digits cannot overflow the sum.
    constexpr std::int64_t cap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t magnitude = 0;
    while (!AtEnd() && IsDigit(Peek())) {
        magnitude = std::min(cap, magnitude * 10 + (Peek() - '0'));
        Advance();
    }
    // Without this, "12ab" would split into the integer 12 and the identifier ab.
    if (!AtEnd() && IsIdentifierPart(Peek()))
        Fail(Position(), "unexpected character " + DescribeCharacter() + " after a number");
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The cap is 2147483649, so the sign decides at the edge: -2147483648 passes, while 2147483648
    // and -2147483649 fail. Any longer run of digits stays at the cap and fails with either sign.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        Fail(token.position, "integer out of range");
    token.kind = TokenKind::Integer;
    token.text = text_.substr(start, offset_ - start);
    token.integer = static_cast<std::int32_t>(value);
    return token;
}

LayoutToken LayoutLexer::LexString(LayoutToken token)
{
    Advance();
    token.kind = TokenKind::String;
    for (;;) {
        // Tested before the control characters, so a raw line break counts as a missing quote and
        // is reported at the opening one.
        if (AtEnd() || Peek() == '\n' || Peek() == '\r')
            Fail(token.position, "unterminated string");
        const char c = Peek();
        if (c == '"') {
            Advance();
            return token;
        }
        if (c == '\\') {
            LexEscape(token.text);
        } else if (IsControl(c)) {
            Fail(Position(), "control character " + DescribeCharacter() +
                                 " in string, write it as an escape");
        } else {
            // Bytes of a multi-byte character are copied one at a time and come out unchanged.
            token.text += c;
            Advance();
        }
    }
}

void LayoutLexer::LexEscape(std::string& decoded)
{
    // Keeps the place of the backslash, since faults are reported there after the offset has moved
    // on.
    const SourcePosition escape = Position();
    Advance();
    // A backslash at the end of the line leaves the string unterminated; the caller says so.
    if (AtEnd() || Peek() == '\n' || Peek() == '\r')
        return;
    switch (Peek()) {
    case '"': decoded += '"'; break;
    case '\\': decoded += '\\'; break;
    case 'n': decoded += '\n'; break;
    case 't': decoded += '\t'; break;
    // Returns at once because the callee takes its own four digits; the shared Advance below would
    // swallow the character after them.
    case 'u': return LexCodePointEscape(escape, decoded);
    default: Fail(escape, "unknown escape in string: '\\' followed by " + DescribeCharacter());
    }
    Advance();
}

void LayoutLexer::LexCodePointEscape(SourcePosition escape, std::string& decoded)
{
    Advance();
    unsigned codePoint = 0;
    // Exactly four digits are read, most significant first: 00e9 gives 0, 0, 14, then 14 * 16 + 9
    // = 233, which is U+00E9. A fifth digit is ordinary string text.
    for (int i = 0; i < 4; ++i) {
        const int digit = AtEnd() ? -1 : HexDigitValue(Peek());
        if (digit < 0)
            Fail(escape, "expected 4 hex digits after '\\u', found " + DescribeCharacter());
        codePoint = codePoint * 16 + unsigned(digit);
        Advance();
    }
    // Surrogate pairs are refused too, so a character above U+FFFF has to stand in the string
    // directly. Four digits reach at most 0xFFFF, so the cast below loses nothing.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        Fail(escape, "escape names " + CodePointName(codePoint) + ", a surrogate, not a character");
    AppendUtf8(decoded, static_cast<char16_t>(codePoint));
}

std::string LayoutLexer::DescribeCharacter() const
{
    if (AtEnd())
        return "end of text";
    const char c = Peek();
    if (c == '\n' || c == '\r')
        return "end of line";
    if (IsControl(c))
        return CodePointName(static_cast<unsigned char>(c));
    // Collects the continuation bytes as well, so the message quotes a whole character and stays
    // valid UTF-8.
    std::size_t end = offset_ + 1;
    while (end < text_.size() && IsUtf8Continuation(text_[end]))
        ++end;
    std::string quoted = "'";
    return quoted.append(text_.substr(offset_, end - offset_)).append("'");
}

void LayoutLexer::Fail(SourcePosition position, std::string what) const
{
    throw LayoutError(sourceName_, position, std::move(what));
}

} // namespace clipview
