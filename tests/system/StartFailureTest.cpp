// SPDX-License-Identifier: MIT
// A start that fails before the main window exists: the failure is reported in an error box
// captioned with the program's title, and the process still ends with 0; it never crashes.
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <regex>

namespace clipview::systemtest {
namespace {

struct StartFailure {
    const char* name;
    const char* description;
    const char* executable;
    const char* title;
    const char* textPattern;
};

void PrintTo(const StartFailure& row, std::ostream* out)
{
    *out << row.description;
}

class StartFailureTest : public testing::TestWithParam<StartFailure> {};

TEST_P(StartFailureTest, ReportsInABoxAndEndsWithZero)
{
    const StartFailure& row = GetParam();
    ScratchDir scratch;
    ChildProcess program({row.executable}, scratch / "program");
    const std::optional<WindowId> box = WaitForWindow(row.title);
    ASSERT_TRUE(box) << row.description << ": no box; stderr: " << program.Errors();

    const std::optional<std::string> text = ReadMessageText(*box);
    ASSERT_TRUE(text) << row.description << ": the box shows text that could not be read";
    EXPECT_TRUE(std::regex_match(*text, std::regex(row.textPattern)))
        << row.description << ": the box says '" << *text << "'";
    EXPECT_TRUE(program.Running()) << row.description << ": ended before the box was dismissed";

    PressReturn();
    const std::optional<ExitStatus> status = program.WaitForExit(10s);
    ASSERT_TRUE(status) << row.description << ": still running after the box was dismissed";
    EXPECT_TRUE(status->exited && status->code == 0) << row.description << ": " << Describe(*status);
}

const StartFailure kPrograms[] = {
    {"MissingResource", "a form with no layout resource", CLIPVIEW_FAILINGSTART, "failingstart",
     R"(Resource TMISSINGFORM not found\.)"},
    // The layout's fault is on line 5, column 16; the parser's wording is its own.
    {"BrokenLayout", "a layout with a syntax error", CLIPVIEW_BROKENLAYOUT, "brokenlayout", R"(TBROKENFORM:5:16: .+)"},
    // Level 33, the first past the parser's limit of 32: refused before the program's own stack
    // could overflow.
    {"DeepLayout", "a layout nesting objects 40 deep", CLIPVIEW_DEEPLAYOUT, "deeplayout", R"(TDEEPFORM:34:65: .+)"},
    // Anything outside the exception family is reported with an empty text, whatever it says: the
    // label shows nothing at all.
    {"ForeignObject", "a std::runtime_error thrown while the form is created", CLIPVIEW_FOREIGNSTART, "foreignstart",
     ""},
};

INSTANTIATE_TEST_SUITE_P(Programs, StartFailureTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<StartFailure>& info) { return std::string(info.param.name); });

} // namespace
} // namespace clipview::systemtest
