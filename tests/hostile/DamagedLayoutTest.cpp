// SPDX-License-Identifier: MIT
// Damaged layout data at start-up: the program reports where the layout broke, in the error box
// a failed start shows, and still ends with 0 once the box is dismissed; it never crashes.
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <regex>

namespace clipview::systemtest {
namespace {

struct DamagedLayout {
    const char* argument; // which embedded layout damagedlayout builds its form from
    const char* description;
    const char* resource;
    int line;
    int column;
};

void PrintTo(const DamagedLayout& row, std::ostream* out)
{
    *out << row.description;
}

// Positions are those of the first thing wrong in each file under tests/system/programs/damagedlayout.
const DamagedLayout kRows[] = {
    {"truncated", "text ending inside a button", "TTRUNCATEDFORM", 6, 1},
    {"wrong-type", "a width given as a string", "TWRONGTYPEFORM", 4, 17},
    {"unknown-class", "a control of an unknown class", "TUNKNOWNCLASSFORM", 4, 3},
    {"huge-number", "a height of 99999999999", "THUGENUMBERFORM", 4, 18},
    // Level 33, the first past the parser's limit of 32.
    {"deep", "objects nested 40 deep", "TDEEPFORM", 34, 65},
    {"non-utf8", "a Latin-1 byte in a caption", "TNONUTF8FORM", 3, 17},
};

class DamagedLayoutTest : public testing::TestWithParam<DamagedLayout> {};

TEST_P(DamagedLayoutTest, ReportsThePositionAndEndsWithZero)
{
    const DamagedLayout& row = GetParam();
    ScratchDir scratch;
    ChildProcess program({CLIPVIEW_DAMAGEDLAYOUT, row.argument}, scratch / "program");
    const std::optional<WindowId> box = WaitForWindow("damagedlayout");
    ASSERT_TRUE(box) << row.description << ": no box; " << (program.Running() ? "running" : "ended")
                     << "; stderr: " << program.Errors();

    const std::string prefix =
        std::string(row.resource) + ":" + std::to_string(row.line) + ":" + std::to_string(row.column) + ": ";
    const std::string text = ReadMessageText(*box);
    EXPECT_TRUE(text.starts_with(prefix) && text.size() > prefix.size())
        << row.description << ": the box says '" << text << "', expected it to start with '" << prefix << "'";

    PressReturn();
    const std::optional<ExitStatus> status = program.WaitForExit(10s);
    ASSERT_TRUE(status) << row.description << ": still running after the box was dismissed";
    EXPECT_TRUE(status->exited && status->code == 0) << row.description << ": " << Describe(*status);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DamagedLayoutTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<DamagedLayout>& info) {
                             std::string name = info.param.argument;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace clipview::systemtest
