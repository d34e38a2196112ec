// SPDX-License-Identifier: MIT
// The window's state across presses: Clear hides the picture and keeps it, Show replaces it only
// when pressed, and a failed Show leaves a hidden area hidden; only the failed Show brings a box.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace clipview::systemtest {
namespace {

enum class Clipboard { Keep, OfferA, OfferB, Empty };
enum class Press { Nothing, Show, Clear };
enum class Expect { PictureA, PictureB, Hidden, Message };

const QSize kPictureA(320, 200);
const QSize kPictureB(160, 240);

TEST(PictureState, FollowsThePressesNotTheClipboard)
{
    const struct {
        const char* description;
        Clipboard clipboard;
        Press press;
        Expect expect;
    } steps[] = {
        {"show", Clipboard::OfferA, Press::Show, Expect::PictureA},
        {"a new clipboard picture without a press", Clipboard::OfferB, Press::Nothing, Expect::PictureA},
        {"show the new picture", Clipboard::Keep, Press::Show, Expect::PictureB},
        {"clear", Clipboard::Keep, Press::Clear, Expect::Hidden},
        {"clear twice", Clipboard::Keep, Press::Clear, Expect::Hidden},
        {"show after clear with an empty clipboard", Clipboard::Empty, Press::Show, Expect::Message},
        {"show again once a picture is there", Clipboard::OfferA, Press::Show, Expect::PictureA},
    };
    ScratchDir scratch;
    MakeQuadrantPicture(scratch / "a.png", kPictureA);
    MakeQuadrantPicture(scratch / "b.png", kPictureB);
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QImage start = program.Shot();
    const QColor face = FaceColour(start);

    std::unique_ptr<ClipboardOffer> offer;
    for (const auto& step : steps) {
        if (step.clipboard == Clipboard::Empty)
            offer.reset();
        else if (step.clipboard != Clipboard::Keep) {
            offer.reset();
            offer = std::make_unique<ClipboardOffer>("image/png", scratch / (step.clipboard == Clipboard::OfferA ? "a.png" : "b.png"), scratch);
            ASSERT_TRUE(offer->Ready()) << step.description;
        }
        if (step.press == Press::Show)
            program.ClickAt(kShowButton.center());
        else if (step.press == Press::Clear)
            program.ClickAt(kClearButton.center());

        QImage shot;
        switch (step.expect) {
        case Expect::PictureA:
        case Expect::PictureB: {
            const QSize picture = step.expect == Expect::PictureA ? kPictureA : kPictureB;
            // A clipboard change reaches the program as an event too; once it is handled, a wrong
            // repaint would be on the screen.
            if (step.press == Press::Nothing) {
                ASSERT_TRUE(WaitForEventsHandled(program.Window())) << step.description;
            }
            shot = WaitForShot(program.Window(), [&](const QImage& s) {
                return bool(ShowsQuadrants(s, picture, face, 6, Buttons()));
            });
            EXPECT_TRUE(ShowsQuadrants(shot, picture, face, 6, Buttons())) << step.description;
            break;
        }
        case Expect::Hidden:
            shot = WaitForShot(program.Window(), [&](const QImage& s) { return bool(SameOutside(start, s, Buttons())); });
            EXPECT_TRUE(SameOutside(start, shot, Buttons())) << step.description;
            break;
        case Expect::Message:
            ASSERT_TRUE(MessageComesAndGoes(program, 10s)) << step.description;
            EXPECT_TRUE(SameOutside(start, program.Shot(), Buttons())) << step.description << ": the area showed";
            break;
        }
        if (step.expect != Expect::Message) {
            // A box the press brought would be up by the time the program has handled it.
            ASSERT_TRUE(WaitForEventsHandled(program.Window())) << step.description;
            EXPECT_TRUE(VisibleWindows(kTitle).empty()) << step.description << ": a message came";
        }
    }
    EXPECT_TRUE(ClosesWithZero(program));
}

} // namespace
} // namespace clipview::systemtest
