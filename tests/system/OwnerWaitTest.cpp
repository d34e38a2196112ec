// SPDX-License-Identifier: MIT
// While an owner keeps the program waiting, as a toolkit encoding a large picture does, the
// window stays alive: it answers the window manager's pings, shows the busy cursor, takes no
// clicks on its buttons, can be closed, and learns at once when the owner goes.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace clipview::systemtest {
namespace {

// The cursor the X server shows now: its size, hot spot and a hash of its pixels.
std::string CursorShown()
{
    return RunCommand({CLIPVIEW_CURSOR_IMAGE}).output;
}

// Whether the cursor shown comes to be the given one (or, with same false, any other) within a
// few seconds.
testing::AssertionResult CursorBecomes(const std::string& cursor, bool same)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        const std::string shown = CursorShown();
        if (!shown.empty() && (shown == cursor) == same)
            return testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= deadline)
            return testing::AssertionFailure() << "the cursor is " << shown;
        std::this_thread::sleep_for(50ms);
    }
}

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
        // The pointer rests on the window since the baseline's click.
        idleCursor = CursorShown();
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
        if (testing::AssertionResult busy = CursorBecomes(idleCursor, false); !busy)
            return busy << " during the wait, as before it";
        return testing::AssertionSuccess();
    }

    ProgramSession program;
    QColor face;
    std::string idleCursor;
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
    EXPECT_TRUE(CursorBecomes(waiting.idleCursor, true)) << " once the wait ended, not " << waiting.idleCursor;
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
