// SPDX-License-Identifier: MIT
// The steps a user takes in the main window, with the checks that go with them.
#include "ClipviewWindow.h"

#include "ChildProcess.h"
#include "ClipboardOffer.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "SystemHarness.h"

namespace clipview::systemtest {

QImage ShowAndWaitForPicture(ProgramSession& program, QSize picture, QColor face, int tolerance,
                             std::chrono::seconds limit)
{
    program.ClickAt(kShowButton.center());
    return WaitForShot(
        program.Window(),
        [&](const QImage& shot) { return bool(ShowsQuadrants(shot, picture, face, tolerance, Buttons())); }, limit);
}

testing::AssertionResult MessageComesAndGoes(ProgramSession& program, std::chrono::seconds bound)
{
    const std::optional<WindowId> box = WaitForWindow(kTitle, bound);
    if (!box)
        return testing::AssertionFailure() << "no message box within " << bound.count() << " s";
    if (TransientFor(*box) != program.Window())
        return testing::AssertionFailure() << "the box is not transient for the main window";
    const std::optional<std::string> text = ReadMessageText(*box);
    PressReturn();
    if (!WaitUntilNoWindow(kTitle))
        return testing::AssertionFailure() << "the box stayed after Return";
    if (!text)
        return testing::AssertionFailure() << "the box's text could not be read";
    if (*text != kNoPictureText)
        return testing::AssertionFailure() << "the box says '" << *text << "'";
    return testing::AssertionSuccess();
}

testing::AssertionResult ShowBaselinePicture(ProgramSession& program, const ScratchDir& scratch, QColor face,
                                             QImage& shot)
{
    MakeQuadrantPicture(scratch / "baseline.png", kBaselinePicture);
    ClipboardOffer baseline("image/png", scratch / "baseline.png", scratch);
    if (!baseline.Ready())
        return testing::AssertionFailure() << "the baseline picture's owner did not start";
    shot = ShowAndWaitForPicture(program, kBaselinePicture, face, 6);
    return ShowsQuadrants(shot, kBaselinePicture, face, 6, Buttons()) << " (the baseline picture)";
}

testing::AssertionResult ClosesWithZero(ProgramSession& program)
{
    const std::optional<ExitStatus> status = program.Close();
    if (!status)
        return testing::AssertionFailure() << "the program outlived its close request";
    if (!status->exited || status->code != 0)
        return testing::AssertionFailure() << Describe(*status) << "; stderr: " << program.Process().Errors();
    return testing::AssertionSuccess();
}

} // namespace clipview::systemtest
