// SPDX-License-Identifier: MIT
// Reads the layout text of a window into a tree of objects and properties.
#include "LayoutParser.h"

#include "LayoutError.h"
#include "LayoutLexer.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace clipview {

namespace {

using PositionsByName = std::unordered_map<std::string, SourcePosition>;

// Builds the object tree by recursive descent, pulling tokens from the lexer as it goes. ParseFile
// reads the root object; ParseObject and ParseMembers call each other for nested ones, with a
// depth count that bounds the recursion. One token of lookahead, current_, is shared by the
// parsing methods and replaced through Take, often by way of Expect. Object names are tracked for
// the whole text, property paths for each object. The first fault throws a LayoutError, so no
// partial tree is returned.
std::string DescribeToken(const LayoutToken& token)
{
    switch (token.kind) {
    case TokenKind::End: return "end of text";
    // The decoded text can be long or hold line breaks, so it is not quoted in the message.
    case TokenKind::String: return "a string";
    default: return "'" + token.text + "'";
    }
}

std::string DescribePosition(SourcePosition position)
{
    return std::to_string(position.line) + ":" + std::to_string(position.column);
}

// A recursive descent over the grammar, one token of lookahead.
class Parser {
public:
    // Members are initialized in the order they are declared, so lexer_ must stay declared before
    // current_, which is filled from it. Bad UTF-8 or a bad first token already throws here.
    Parser(std::string_view text, std::string_view sourceName)
        : lexer_(text, sourceName), sourceName_(sourceName), current_(lexer_.Next())
    {
    }

    LayoutObject ParseFile();

private:
    LayoutObject ParseObject(const LayoutToken& name, int depth);
    void ParseMembers(LayoutObject& object, int depth);
    LayoutProperty ParseProperty(const LayoutToken& first);
    LayoutValue ParseValue();
    std::vector<std::string> ParseSetItems();
    void ClaimObjectName(const LayoutObject& object);
    void AddProperty(LayoutObject& object, LayoutProperty property, PositionsByName& paths);

    LayoutToken Take();
    // Takes the current token when it is of kind, else fails saying what was expected.
    LayoutToken Expect(TokenKind kind, const std::string& expectation);
    [[noreturn]] void Fail(SourcePosition position, std::string what) const;

    LayoutLexer lexer_;
    std::string sourceName_;
    LayoutToken current_;
    // Lives as long as the parser, which makes object names unique across all levels, not just
    // among siblings.
    PositionsByName objectNames_;
};

LayoutObject Parser::ParseFile()
{
    const LayoutToken name = Expect(TokenKind::Identifier, "an object name");
    LayoutObject root = ParseObject(name, 1);
    if (current_.kind != TokenKind::End)
        Fail(current_.position, "expected end of text after root object '" + root.name +
                                    "', found " + DescribeToken(current_));
    return root;
}

LayoutObject Parser::ParseObject(const LayoutToken& name, int depth)
{
    // The root has depth 1, so 32 levels are accepted and the 33rd fails at its name, before its
    // own members are read.
    if (depth > kMaxLayoutDepth)
        Fail(name.position, "objects nested too deeply, more than " +
                                std::to_string(kMaxLayoutDepth) + " levels");
    Expect(TokenKind::Colon, "':' after object name '" + name.text + "'");
    const LayoutToken className = Expect(TokenKind::Identifier, "a class name after ':'");
    Expect(TokenKind::OpenBrace, "'{' after class name '" + className.text + "'");
    LayoutObject object{name.text, className.text, name.position, {}, {}};
    // Claimed before the children, so a clash is reported at the later one in the text.
    ClaimObjectName(object);
    ParseMembers(object, depth);
    return object;
}

void Parser::ParseMembers(LayoutObject& object, int depth)
{
    // Fresh for each object, so a child may set the same path as its parent.
    PositionsByName paths;
    for (;;) {
        if (current_.kind == TokenKind::CloseBrace) {
            Take();
            return;
        }
        if (current_.kind == TokenKind::End)
            Fail(current_.position,
                 "unexpected end of text, expected '}' to close '" + object.name + "'");
        const LayoutToken first = Expect(
            TokenKind::Identifier, "a property, an object or '}' in '" + object.name + "'");
        // The name is already taken, and the token after it decides: "Ok: Button {" opens a child,
        // while "Left = 3" or "Font.Size = 9" is a property. Children and properties may be mixed
        // in the text but land in separate lists, each in text order.
        if (current_.kind == TokenKind::Colon)
            object.children.push_back(ParseObject(first, depth + 1));
        else
            AddProperty(object, ParseProperty(first), paths);
    }
}

LayoutProperty Parser::ParseProperty(const LayoutToken& first)
{
    LayoutProperty property{first.text, first.position, {}};
    while (current_.kind == TokenKind::Dot) {
        Take();
        const std::string expectation = "a field name after '" + property.path + ".'";
        // Joins the names alone, so "Font . Size" and "Font.Size" give the same path and count as
        // duplicates.
        property.path += '.' + Expect(TokenKind::Identifier, expectation).text;
    }
    Expect(TokenKind::Equals, "'=' after property name '" + property.path + "'");
    property.value = ParseValue();
    return property;
}

LayoutValue Parser::ParseValue()
{
    LayoutValue value;
    // Must be read before Take, which replaces current_ with the token after the value.
    value.position = current_.position;
    switch (current_.kind) {
    case TokenKind::String:
        value.kind = LayoutValue::Kind::String;
        value.text = Take().text;
        break;
    case TokenKind::Integer:
        value.kind = LayoutValue::Kind::Integer;
        value.integer = Take().integer;
        break;
    case TokenKind::Identifier:
        // Shares the text field with strings, so only the kind tells the name abc from the string
        // "abc".
        value.kind = LayoutValue::Kind::Identifier;
        value.text = Take().text;
        break;
    case TokenKind::OpenBracket:
        value.kind = LayoutValue::Kind::Set;
        Take();
        value.items = ParseSetItems();
        break;
    default:
        Fail(current_.position, "expected a value after '=', found " + DescribeToken(current_));
    }
    return value;
}

// Starts after the '[' has been taken and takes the ']' itself. "[]" gives an empty list and "[a,
// b]" two names; "[a,]" fails because a name must follow each comma. Repeated names are kept.
std::vector<std::string> Parser::ParseSetItems()
{
    std::vector<std::string> items;
    if (current_.kind != TokenKind::CloseBracket) {
        items.push_back(Expect(TokenKind::Identifier, "a name or ']' after '['").text);
        while (current_.kind == TokenKind::Comma) {
            Take();
            items.push_back(Expect(TokenKind::Identifier, "a name after ',' in a set").text);
        }
    }
    Expect(TokenKind::CloseBracket, "',' or ']' in a set");
    return items;
}

void Parser::ClaimObjectName(const LayoutObject& object)
{
    // When the name is already there, emplace leaves the entry alone and returns it, so
    // first->second is the earlier position. Names are compared exactly: "Ok" and "OK" are
    // different.
    const auto [first, claimed] = objectNames_.emplace(object.name, object.position);
    if (!claimed)
        Fail(object.position, "duplicate object name '" + object.name + "', first declared at " +
                                  DescribePosition(first->second));
}

void Parser::AddProperty(LayoutObject& object, LayoutProperty property, PositionsByName& paths)
{
    // Only equal paths clash: "Font" and "Font.Size" may both be set in one object. The map copies
    // the path, so the property can still be moved into the list below.
    const auto [first, added] = paths.emplace(property.path, property.position);
    if (!added)
        Fail(property.position, "duplicate property '" + property.path + "' in '" + object.name +
                                    "', first set at " + DescribePosition(first->second));
    object.properties.push_back(std::move(property));
}

LayoutToken Parser::Take()
{
    LayoutToken taken = std::move(current_);
    // Lexes the next token before the taken one is returned, so a malformed token throws here,
    // ahead of any fault the caller would find in the taken one.
    current_ = lexer_.Next();
    return taken;
}

LayoutToken Parser::Expect(TokenKind kind, const std::string& expectation)
{
    if (current_.kind != kind)
        Fail(current_.position, "expected " + expectation + ", found " + DescribeToken(current_));
    return Take();
}

void Parser::Fail(SourcePosition position, std::string what) const
{
    throw LayoutError(sourceName_, position, std::move(what));
}

} // namespace

LayoutObject ParseLayout(std::string_view text, std::string_view sourceName)
{
    // Checked before the parser is built, because the lexer's constructor scans the whole text.
    // Exactly 1048576 bytes are still accepted.
    if (text.size() > kMaxLayoutBytes)
        throw LayoutError(sourceName, {1, 1},
                          "layout text too long, " + std::to_string(text.size()) +
                              " bytes, at most " + std::to_string(kMaxLayoutBytes));
    return Parser(text, sourceName).ParseFile();
}

} // namespace clipview
