// SPDX-License-Identifier: MIT
// Failures thrown while one click is handled: each is reported in a box (EAbort silently
// dropped), and the program goes on taking clicks until it is closed.
#include "ClipviewWindow.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>


namespace clipview::systemtest {
namespace {

const QPoint kBoom(120, 30);
const QPoint kBang(120, 90);
const QPoint kAbort(120, 150);

TEST(HandlerFailure, ReportedAndTheMessageLoopGoesOn)
{
    const struct {
        const char* description;
        QPoint button;
        const char* text; // nullptr: no box at all
    } steps[] = {
        {"Exception from a handler", kBoom, "Boom."},
        {"the same handler again, after the first report", kBoom, "Boom."},
        {"std::runtime_error from a handler", kBang, "Bang."},
        {"EAbort from a handler", kAbort, nullptr},
        {"a click after the silent EAbort", kBoom, "Boom."},
    };
    ScratchDir scratch;
    ProgramSession program(CLIPVIEW_THROWINGHANDLERS, "Handlers", scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();

    for (const auto& step : steps) {
        program.ClickAt(step.button);
        if (step.text == nullptr) {
            // Once the click is handled, a box it brought would be on the screen.
            ASSERT_TRUE(WaitForEventsHandled(program.Window())) << step.description;
            EXPECT_TRUE(VisibleWindows("throwinghandlers").empty()) << step.description;
            continue;
        }
        const std::optional<WindowId> box = WaitForWindow("throwinghandlers");
        ASSERT_TRUE(box) << step.description << ": no box";
        EXPECT_EQ(TransientFor(*box), program.Window()) << step.description;
        EXPECT_EQ(ReadMessageText(*box), step.text) << step.description;
        PressReturn();
        ASSERT_TRUE(WaitUntilNoWindow("throwinghandlers")) << step.description << ": the box stayed";
        ASSERT_TRUE(program.Process().Running()) << step.description;
    }

    EXPECT_TRUE(ClosesWithZero(program));
}

} // namespace
} // namespace clipview::systemtest
