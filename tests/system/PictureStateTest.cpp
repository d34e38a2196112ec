// SPDX-License-Identifier: MIT
// The window's state across presses: Clear hides the picture and keeps it, Show replaces it only
// when pressed, even by one of the same size, and a failed Show leaves a hidden area hidden; only
// the failed Show brings a box.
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

enum class Clipboard { Keep, OfferA, OfferB, OfferC, Empty };
enum class Press { Nothing, Show, Clear };
enum class Expect { PictureA, PictureB, PictureC, Hidden, Message };

const QSize kPictureA(320, 200);
const QSize kPictureB(160, 240);
// One colour, at A's size: it takes exactly A's place, so only its pixels tell it from A.
const QSize kPictureC = kPictureA;
const QColor kColourC = kQuadrantColours[1];

// The solid picture fills A's place: sampled clear of the buttons and of the edges.
testing::AssertionResult ShowsPictureC(const QImage& shot, QColor face)
{
    const QRect placed = PlacedIn(kPictureC, shot.size());
    if (testing::AssertionResult bounds = PictureBoundsAre(shot, placed, face, 6, Buttons()); !bounds)
        return bounds;
    for (const double fy : {0.1, 0.5, 0.9})
        for (const double fx : {0.1, 0.9}) {
            const QPoint point(placed.left() + int(fx * placed.width()), placed.top() + int(fy * placed.height()));
            if (testing::AssertionResult pixel = PixelIs(shot, point, kColourC, 6); !pixel)
                return pixel;
        }
    return testing::AssertionSuccess();
}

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
        {"show another picture of the same size", Clipboard::OfferC, Press::Show, Expect::PictureC},
    };
    ScratchDir scratch;
    MakeQuadrantPicture(scratch / "a.png", kPictureA);
    MakeQuadrantPicture(scratch / "b.png", kPictureB);
    MakeSolidPicture(scratch / "c.png", kPictureC, kColourC);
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
            const char* file = step.clipboard == Clipboard::OfferA   ? "a.png"
                               : step.clipboard == Clipboard::OfferB ? "b.png"
                                                                     : "c.png";
            offer = std::make_unique<ClipboardOffer>("image/png", scratch / file, scratch);
            ASSERT_TRUE(offer->Ready()) << step.description;
        }
        if (step.press == Press::Show)
            program.ClickAt(kShowButton.center());
        else if (step.press == Press::Clear)
            program.ClickAt(kClearButton.center());
        // Once the program has handled the press, or the clipboard's change, what it drew and any
        // box it brought are there to see: a check before then could pass on the old state.
        if (step.expect != Expect::Message) {
            ASSERT_TRUE(WaitForEventsHandled(program.Window())) << step.description;
        }

        QImage shot;
        switch (step.expect) {
        case Expect::PictureA:
        case Expect::PictureB: {
            const QSize picture = step.expect == Expect::PictureA ? kPictureA : kPictureB;
            shot = WaitForShot(program.Window(), [&](const QImage& s) {
                return bool(ShowsQuadrants(s, picture, face, 6, Buttons()));
            });
            EXPECT_TRUE(ShowsQuadrants(shot, picture, face, 6, Buttons())) << step.description;
            break;
        }
        case Expect::PictureC:
            shot = WaitForShot(program.Window(), [&](const QImage& s) { return bool(ShowsPictureC(s, face)); });
            EXPECT_TRUE(ShowsPictureC(shot, face)) << step.description;
            break;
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
            EXPECT_TRUE(VisibleWindows(kTitle).empty()) << step.description << ": a message came";
        }
    }
    EXPECT_TRUE(ClosesWithZero(program));
}

} // namespace
} // namespace clipview::systemtest
