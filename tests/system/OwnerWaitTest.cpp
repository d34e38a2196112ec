// SPDX-License-Identifier: MIT
// While an owner keeps the program waiting, as a toolkit encoding a large picture does, the
// window stays alive: it answers the window manager's pings, takes no clicks on its buttons, can
// be closed, and learns at once when the owner goes.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

namespace clipview::systemtest {
namespace {

// An owner that never answers, with the window showing the baseline picture and "Show pictures"
// pressed: the program is waiting for the owner's answer.
struct WaitingProgram {
    explicit WaitingProgram(const ScratchDir& scratch) : program(CLIPVIEW_EXECUTABLE, kCaption, scratch) {}

    testing::AssertionResult StartWaiting(const ScratchDir& scratch)
    {
        if (program.Window() == 0)
            return testing::AssertionFailure() << "no window; stderr: " << program.Process().Errors();
        face = FaceColour(program.Shot());
        QImage shown;
        if (testing::AssertionResult baseline = ShowBaselinePicture(program, scratch, face, shown); !baseline)
            return baseline;
        WriteBytes(scratch / "never-sent.png", "never sent");
        owner = std::make_unique<ClipboardOffer>(
            std::vector<std::string>{"--mode=silent", "image/png=" + (scratch / "never-sent.png").string()}, scratch);
        if (!owner->Ready())
            return testing::AssertionFailure() << "the owner did not start";
        program.ClickAt(kShowButton.center());
        // Answered only by a message loop that runs while the program waits: the owner's
        // deadline is far beyond the ping's.
        if (!WaitForEventsHandled(program.Window()))
            return testing::AssertionFailure() << "no answer to a ping during the wait";
        if (!VisibleWindows(kTitle).empty())
            return testing::AssertionFailure() << "a message box before the owner's deadline";
        return testing::AssertionSuccess();
    }

    ProgramSession program;
    QColor face;
    std::unique_ptr<ClipboardOffer> owner;
};

TEST(OwnerWait, ButtonsTakeNoClickAndTheOwnerGoingEndsTheWait)
{
    ScratchDir scratch;
    WaitingProgram waiting(scratch);
    ASSERT_TRUE(waiting.StartWaiting(scratch));
    ProgramSession& program = waiting.program;

    // Clear, were it taken, would hide the picture at once, or once the wait ends.
    program.ClickAt(kClearButton.center());
    ASSERT_TRUE(WaitForEventsHandled(program.Window())) << "no answer to a ping after the click";
    EXPECT_TRUE(ShowsQuadrants(program.Shot(), kBaselinePicture, waiting.face, 6, Buttons()))
        << "Clear was taken during the wait";

    waiting.owner->Kill();
    EXPECT_TRUE(MessageComesAndGoes(program, 10s)) << "the owner went away";
    ASSERT_TRUE(WaitForEventsHandled(program.Window()));
    EXPECT_TRUE(VisibleWindows(kTitle).empty()) << "a second box came";
    EXPECT_TRUE(ShowsQuadrants(program.Shot(), kBaselinePicture, waiting.face, 6, Buttons()))
        << "Clear was taken once the wait ended";
    EXPECT_TRUE(ClosesWithZero(program));
}

TEST(OwnerWait, ClosingTheWindowEndsTheProgramWithZero)
{
    ScratchDir scratch;
    WaitingProgram waiting(scratch);
    ASSERT_TRUE(waiting.StartWaiting(scratch));
    EXPECT_TRUE(ClosesWithZero(waiting.program));
}

} // namespace
} // namespace clipview::systemtest
