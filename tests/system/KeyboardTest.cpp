// SPDX-License-Identifier: MIT
// The keyboard presses the focused button as a click does: Space, Return and the keypad's Enter
// on "Show pictures" show the clipboard's picture, and on "Clear" hide it again.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace clipview::systemtest {
namespace {

struct Key {
    const char* name;
    const char* keysym;
};

enum class Target { ShowPictures, Clear };

void PrintTo(const Key& key, std::ostream* out)
{
    *out << key.name;
}

const char* Name(Target target)
{
    return target == Target::ShowPictures ? "ShowPictures" : "Clear";
}

void PrintTo(Target target, std::ostream* out)
{
    *out << Name(target);
}

const Key kKeys[] = {{"Space", "space"}, {"Return", "Return"}, {"KeypadEnter", "KP_Enter"}};
const Target kTargets[] = {Target::ShowPictures, Target::Clear};

const QSize kPicture(320, 200);
// Left of the buttons: the picture's top-left part while one is shown, the face otherwise.
const QRect kLeftOfButtons(0, 0, kShowButton.left() - 2, 200);

// The style outlines the focused button in the highlight colour and every other one in grey.
bool Tinted(QRgb pixel)
{
    const auto [low, high] = std::minmax({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high - low >= 60;
}

std::vector<QPoint> OutlineSamples(QRect button)
{
    const QPoint centre = button.center();
    return {{centre.x(), button.top()}, {centre.x(), button.bottom()}, {button.left(), centre.y()},
            {button.right(), centre.y()}};
}

// The focus frame is on this button and on no other.
testing::AssertionResult FocusFrameOn(const QImage& shot, QRect focused, QRect unfocused)
{
    for (const QPoint point : OutlineSamples(focused))
        if (!Tinted(shot.pixel(point)))
            return testing::AssertionFailure() << "the focused button's outline at (" << point.x() << ", " << point.y()
                                               << ") is " << Describe(shot.pixel(point));
    for (const QPoint point : OutlineSamples(unfocused))
        if (Tinted(shot.pixel(point)))
            return testing::AssertionFailure() << "the other button's outline at (" << point.x() << ", " << point.y()
                                               << ") is " << Describe(shot.pixel(point));
    return testing::AssertionSuccess();
}

class KeyboardTest : public testing::TestWithParam<std::tuple<Key, Target>> {};

TEST_P(KeyboardTest, KeyPressesTheFocusedButton)
{
    const auto& [key, target] = GetParam();
    const bool onShow = target == Target::ShowPictures;
    const QRect button = onShow ? kShowButton : kClearButton;
    const QRect other = onShow ? kClearButton : kShowButton;
    ScratchDir scratch;
    MakeQuadrantPicture(scratch / "picture.png", kPicture);
    ClipboardOffer offer("image/png", scratch / "picture.png", scratch);
    ASSERT_TRUE(offer.Ready());
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    // A click on the other button puts the focus there, and Tab moves it on to the target:
    // "Clear" changes nothing while no picture shows, and "Show pictures" gives "Clear"
    // something to hide.
    if (onShow) {
        program.ClickAt(kClearButton.center());
    } else {
        ASSERT_TRUE(ShowsQuadrants(ShowAndWaitForPicture(program, kPicture, face, 6), kPicture, face, 6, Buttons()));
    }
    PressKey("Tab");
    const QImage focused =
        WaitForShot(program.Window(), [&](const QImage& shot) { return bool(FocusFrameOn(shot, button, other)); });
    ASSERT_TRUE(FocusFrameOn(focused, button, other));
    if (onShow) {
        ASSERT_TRUE(AreaIs(focused, kLeftOfButtons, face)) << "a picture showed before the key";
    } else {
        ASSERT_TRUE(AreaIsNot(focused, kLeftOfButtons, face)) << "no picture showed before the key";
    }

    PressKey(key.keysym);
    if (onShow) {
        const QImage shot = WaitForShot(program.Window(), [&](const QImage& drawn) {
            return bool(ShowsQuadrants(drawn, kPicture, face, 6, Buttons()));
        });
        EXPECT_TRUE(ShowsQuadrants(shot, kPicture, face, 6, Buttons()));
        EXPECT_TRUE(VisibleWindows(kTitle).empty()) << "a message came as well";
    } else {
        const QImage shot =
            WaitForShot(program.Window(), [&](const QImage& drawn) { return bool(AreaIs(drawn, kLeftOfButtons, face)); });
        EXPECT_TRUE(AreaIs(shot, kLeftOfButtons, face));
    }
    EXPECT_TRUE(ClosesWithZero(program));
}

std::string CaseName(const testing::TestParamInfo<KeyboardTest::ParamType>& info)
{
    return std::string(std::get<Key>(info.param).name) + "On" + Name(std::get<Target>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Buttons, KeyboardTest, testing::Combine(testing::ValuesIn(kKeys), testing::ValuesIn(kTargets)),
                         CaseName);

} // namespace
} // namespace clipview::systemtest
