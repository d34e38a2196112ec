// SPDX-License-Identifier: MIT
// Tests of the layout reader: the tree a valid text builds, and where and why a broken one fails.
#include "LayoutParser.h"

#include "LayoutError.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace clipview {
namespace {

constexpr std::string_view kForm = R"(# The main window.
Form1: TForm1 {
  Caption = "Clipboard"
  ClientWidth = 700
  Font.Height = -11
  Align = alClient
  BorderIcons = [biSystemMenu, biMinimize]
  Anchors = []
  Image1: TImage {
    Panel1: TPanel { }
  }
  Button1: TButton { Caption = "Show" OnClick = Button1Click }
}
)";

// Objects O1 to On, each opened on its own line, so Ok starts at line k, column 1.
std::string Nested(int depth)
{
    std::string text;
    for (int level = 1; level <= depth; ++level)
        text.append("O").append(std::to_string(level)).append(": T {\n");
    for (int level = 1; level <= depth; ++level)
        text += "}\n";
    return text;
}

// The value of the only property of a one-line layout.
LayoutValue ParseValue(const std::string& value)
{
    const LayoutObject root = ParseLayout("A: T {\n  P = " + value + "\n}", "T");
    return root.properties.at(0).value;
}

TEST(LayoutParser, BuildsObjectsInOrder)
{
    const LayoutObject root = ParseLayout(kForm, "T");
    EXPECT_EQ(root.name, "Form1");
    EXPECT_EQ(root.className, "TForm1");
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].name, "Image1");
    EXPECT_EQ(root.children[0].className, "TImage");
    EXPECT_EQ(root.children[1].name, "Button1");
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].name, "Panel1");
    EXPECT_TRUE(root.children[0].children[0].properties.empty());
}

TEST(LayoutParser, ReadsEachKindOfValue)
{
    const LayoutObject root = ParseLayout(kForm, "T");
    ASSERT_EQ(root.properties.size(), 6u);
    const auto& props = root.properties;
    EXPECT_EQ(props[0].path, "Caption");
    EXPECT_EQ(props[0].value.kind, LayoutValue::Kind::String);
    EXPECT_EQ(props[0].value.text, "Clipboard");
    EXPECT_EQ(props[1].value.kind, LayoutValue::Kind::Integer);
    EXPECT_EQ(props[1].value.integer, 700);
    EXPECT_EQ(props[2].path, "Font.Height");
    EXPECT_EQ(props[2].value.integer, -11);
    EXPECT_EQ(props[3].value.kind, LayoutValue::Kind::Identifier);
    EXPECT_EQ(props[3].value.text, "alClient");
    EXPECT_EQ(props[4].value.kind, LayoutValue::Kind::Set);
    EXPECT_EQ(props[4].value.items, (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
    EXPECT_EQ(props[5].value.kind, LayoutValue::Kind::Set);
    EXPECT_TRUE(props[5].value.items.empty());
    // The same property in another object is no duplicate.
    const auto& button = root.children[1].properties;
    ASSERT_EQ(button.size(), 2u);
    EXPECT_EQ(button[0].value.text, "Show");
    EXPECT_EQ(button[1].value.text, "Button1Click");
}

TEST(LayoutParser, RecordsPositions)
{
    const LayoutObject root = ParseLayout(kForm, "T");
    struct {
        const char* node;
        SourcePosition actual;
        int line;
        int column;
    } const cases[] = {
        {"Form1", root.position, 2, 1},
        {"Caption", root.properties[0].position, 3, 3},
        {"Caption value", root.properties[0].value.position, 3, 13},
        {"Panel1", root.children[0].children[0].position, 10, 5},
        {"OnClick value", root.children[1].properties[1].value.position, 12, 49},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual.line, c.line) << c.node;
        EXPECT_EQ(c.actual.column, c.column) << c.node;
    }
}

TEST(LayoutParser, DecodesStrings)
{
    struct {
        const char* literal;
        const char* decoded;
    } const cases[] = {
        {R"("a\"b")", "a\"b"},
        {R"("a\\b")", "a\\b"},
        {R"("a\nb\tc")", "a\nb\tc"},
        {R"("\u0041\u00e9\u20AC")", "A\u00e9\u20ac"},
        {"\"\u00e9 passes through\"", "\u00e9 passes through"},
        {R"("")", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseValue(c.literal).text, c.decoded) << c.literal;
}

TEST(LayoutParser, ReadsIntegersAtTheLimitsOfInt32)
{
    EXPECT_EQ(ParseValue("2147483647").integer, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ParseValue("-2147483648").integer, std::numeric_limits<std::int32_t>::min());
}

TEST(LayoutParser, AcceptsNestingAtTheLimit)
{
    const LayoutObject root = ParseLayout(Nested(kMaxLayoutDepth), "T");
    EXPECT_EQ(root.children.at(0).children.at(0).name, "O3");
}

struct BrokenCase {
    const char* name;
    std::string text;
    int line;
    int column;
    std::string what;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

const BrokenCase kBrokenCases[] = {
    {"MissingColon", "Form1 TForm1 {\n}", 1, 7, "expected ':' after object name 'Form1', found 'TForm1'"},
    {"MissingOpenBrace", "A: T\n  X = 1\n}", 2, 3, "expected '{' after class name 'T', found 'X'"},
    {"MissingCloseBraceAtEnd", "A: T {\n  B: T {\n  }\n", 4, 1, "unexpected end of text, expected '}' to close 'A'"},
    {"MissingEquals", "A: T {\n  Caption \"x\"\n}", 2, 11,
     "expected '=' after property name 'Caption', found a string"},
    {"MissingValue", "A: T {\n  Caption =\n}", 3, 1, "expected a value after '=', found '}'"},
    {"CrLfLineEnds", "A: T {\r\n  X =\r\n}", 3, 1, "expected a value after '=', found '}'"},
    {"BadToken", "A: T {\n  X = @\n}", 2, 7, "unexpected character '@'"},
    {"NumberRunsIntoName", "A: T {\n  X = 12ab\n}", 2, 9, "unexpected character 'a' after a number"},
    {"UnterminatedString", "A: T {\n  X = \"abc\n}", 2, 7, "unterminated string"},
    {"UnknownEscape", "A: T {\n  X = \"a\\qb\"\n}", 2, 9, "unknown escape in string: '\\' followed by 'q'"},
    {"ShortCodePointEscape", "A: T {\n  X = \"\\u12\"\n}", 2, 8, "expected 4 hex digits after '\\u', found '\"'"},
    {"SurrogateEscape", "A: T {\n  X = \"\\uD800\"\n}", 2, 8, "escape names U+D800, a surrogate, not a character"},
    {"RawTabInString", "A: T {\n  X = \"a\tb\"\n}", 2, 9, "control character U+0009 in string, write it as an escape"},
    {"IntegerOverflow", "A: T {\n  X = 2147483648\n}", 2, 7, "integer out of range"},
    {"NegativeOverflow", "A: T {\n  X = -2147483649\n}", 2, 7, "integer out of range"},
    {"ColumnsCountCodePoints", "A: T {\n  X = \"\u00e9\u00e9\" @\n}", 2, 12, "unexpected character '@'"},
    {"NonUtf8Byte", "A: T {\n  X = 1\n  Y = \"\u00e9\xFF\"\n}", 3, 9, "invalid UTF-8 byte 0xFF"},
    {"SetTrailingComma", "A: T {\n  X = [a, ]\n}", 2, 11, "expected a name after ',' in a set, found ']'"},
    {"DuplicateObjectName", "A: T {\n  B: T { A: T { } }\n}", 2, 10,
     "duplicate object name 'A', first declared at 1:1"},
    {"DuplicateProperty", "A: T {\n  F.N = a\n  F.N = b\n}", 3, 3, "duplicate property 'F.N' in 'A', first set at 2:3"},
    {"TrailingText", "A: T {\n}\nB", 3, 1, "expected end of text after root object 'A', found 'B'"},
    {"EmptyText", "", 1, 1, "expected an object name, found end of text"},
    {"NestedTooDeeply", Nested(100), kMaxLayoutDepth + 1, 1, "objects nested too deeply, more than 32 levels"},
    {"TextTooLong", std::string(kMaxLayoutBytes + 1, ' '), 1, 1,
     "layout text too long, 1048577 bytes, at most 1048576"},
};

class LayoutParserRejects : public testing::TestWithParam<BrokenCase> {};

TEST_P(LayoutParserRejects, AtLineAndColumn)
{
    const BrokenCase& c = GetParam();
    try {
        ParseLayout(c.text, "T");
        FAIL() << c.name << ": parsed without error";
    } catch (const LayoutError& error) {
        EXPECT_EQ(error.Line(), c.line) << c.name << ": " << error.Message();
        EXPECT_EQ(error.Column(), c.column) << c.name << ": " << error.Message();
        EXPECT_EQ(error.What(), c.what) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BrokenLayouts, LayoutParserRejects, testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace clipview
