// SPDX-License-Identifier: MIT
// Started where no window system can be reached, the program says so in one line on stderr and
// ends with 1, rather than aborting with a core dump.
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace clipview::systemtest {
namespace {

struct NoDisplay {
    const char* description;
    EnvironmentChanges environment;
};

void PrintTo(const NoDisplay& row, std::ostream* out)
{
    *out << row.description;
}

class NoDisplayTest : public testing::TestWithParam<NoDisplay> {};

TEST_P(NoDisplayTest, OneLineOnStderrAndExitOne)
{
    const NoDisplay& row = GetParam();
    ScratchDir scratch;
    ChildProcess program({CLIPVIEW_EXECUTABLE}, scratch / "clipview", row.environment);
    const std::optional<ExitStatus> status = program.WaitForExit(30s);
    ASSERT_TRUE(status) << row.description << ": still running";
    EXPECT_TRUE(status->exited && status->code == 1) << row.description << ": " << Describe(*status);

    std::string errors = program.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << row.description << ": stderr '" << errors << "'";
    EXPECT_TRUE(errors.ends_with('\n')) << row.description;
    std::transform(errors.begin(), errors.end(), errors.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(errors.find("display"), std::string::npos) << row.description << ": stderr '" << errors << "'";
    EXPECT_EQ(program.Output(), "") << row.description;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, NoDisplayTest,
    testing::Values(NoDisplay{"no DISPLAY, no WAYLAND_DISPLAY",
                              {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}}},
                    NoDisplay{"DISPLAY naming a server that is not there",
                              {{"DISPLAY", ":9999"}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}}}),
    [](const testing::TestParamInfo<NoDisplay>& info) { return std::string(info.index == 0 ? "Unset" : "Unreachable"); });

} // namespace
} // namespace clipview::systemtest
