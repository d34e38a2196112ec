// SPDX-License-Identifier: MIT
// The main window as its layout draws it, and the texts the program shows.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace clipview::systemtest {

using namespace std::chrono_literals;

inline const std::string kCaption = "Clipboard";
// The executable's name is the application title, and so every message box's caption.
inline const std::string kTitle = "clipview";
inline const std::string kNoPictureText = "В буфере обмена картинки нет!";
inline const QSize kClientSize(700, 497);
inline const QRect kShowButton(168, 136, 361, 73);
inline const QRect kClearButton(168, 272, 361, 73);

// A button's look changes with hover and focus; comparisons leave the buttons out.
inline std::vector<QRect> Buttons()
{
    return {kShowButton, kClearButton};
}

// The window's face colour: the top-left corner at start, where no control covers it.
inline QColor FaceColour(const QImage& startShot)
{
    return QColor(startShot.pixel(0, 0));
}

class ProgramSession;
class ScratchDir;

// The picture each clipboard case starts from, so it can check the window kept it.
inline const QSize kBaselinePicture(200, 400);

// Presses "Show pictures" and waits until the quadrant picture shows where the placement rule
// puts it; returns the last screenshot either way.
QImage ShowAndWaitForPicture(ProgramSession& program, QSize picture, QColor face, int tolerance,
                             std::chrono::seconds limit = 20s);
// The no-picture message: it comes within the bound as a modal box over the main window, says
// what it should, and goes with Return.
testing::AssertionResult MessageComesAndGoes(ProgramSession& program, std::chrono::seconds bound);
// Shows the baseline picture from an owner that is gone again afterwards; shot is the window
// showing it.
testing::AssertionResult ShowBaselinePicture(ProgramSession& program, const ScratchDir& scratch, QColor face,
                                             QImage& shot);
// A close request ends the program, with exit code 0.
testing::AssertionResult ClosesWithZero(ProgramSession& program);

} // namespace clipview::systemtest
