// SPDX-License-Identifier: MIT
// A new desktop palette, as when the desktop switches from light to dark, reaches the open
// window at once: its face, the buttons' text, a transparent picture's background and an open
// message box.
#include "Dialogs.h"
#include "TBitmap.h"
#include "Unit1.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using clipview::PixelBuffer;

constexpr QRgb kDarkFace = 0xFF303030;
constexpr QRgb kDarkWindow = 0xFF202428;
constexpr QRgb kLightText = 0xFFF0F0F0;

QPalette DarkPalette()
{
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Button, kDarkFace);
    dark.setColor(QPalette::Window, kDarkWindow);
    dark.setColor(QPalette::WindowText, kLightText);
    dark.setColor(QPalette::ButtonText, kLightText);
    return dark;
}

QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class Theme : public testing::Test {
protected:
    Theme() : light_(QApplication::palette()), form_(std::make_unique<TForm1>(nullptr)) { form_->Show(); }
    ~Theme() override { QApplication::setPalette(light_); }

    const QPalette light_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(Theme, OpenWindowFollowsANewPalette)
{
    // Left half clear, right half blue at half opacity.
    PixelBuffer pixels(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            pixels.Row(y)[x] = x < 100 ? 0x00000000u : 0x800000FFu;
    form_->Image1->Picture().SetGraphic(std::make_unique<TBitmap>(clipview::HeldPicture(std::move(pixels))));
    ASSERT_NE(QColor(QApplication::palette().color(QPalette::Button)).rgb(), kDarkFace);

    QApplication::setPalette(DarkPalette());
    QApplication::processEvents();
    const QImage shot = Grab(form_->Widget());

    EXPECT_EQ(shot.pixel(10, 10), kDarkFace) << "through the picture's clear half";
    EXPECT_EQ(shot.pixel(10, 400), kDarkFace) << "below the picture";
    const QRgb blended = shot.pixel(690, 10);
    EXPECT_NEAR(qRed(blended), 0x30 * 127 / 255, 1) << "half-clear blue over the new face";
    EXPECT_NEAR(qBlue(blended), 0x80 + 0x30 * 127 / 255, 1);

    // The text is the part of a button farthest from its face: light now, where it was dark.
    const TButton& button = *form_->Button1;
    const QRgb buttonFace = shot.pixel(button.Left() + 10, button.Top() + button.Height() / 2);
    QRgb ink = buttonFace;
    for (int y = button.Top() + 8; y < button.Top() + button.Height() - 8; ++y)
        for (int x = button.Left() + 8; x < button.Left() + button.Width() - 8; ++x)
            if (std::abs(qGray(shot.pixel(x, y)) - qGray(buttonFace)) > std::abs(qGray(ink) - qGray(buttonFace)))
                ink = shot.pixel(x, y);
    EXPECT_LT(qGray(buttonFace), 0x60) << "the button's face from the new palette";
    EXPECT_GT(qGray(ink), 0xC0) << "the button's text in the new text colour";
}

// Closes every window but the form, so a box the test opened never outlives it, whatever failed.
void CloseAllBut(const QWidget* form)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != form && window->isVisible())
            window->close();
}

TEST_F(Theme, OpenMessageBoxFollowsANewPalette)
{
    std::optional<QRgb> boxFace;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QApplication::setPalette(DarkPalette());
            QApplication::processEvents();
            boxFace = Grab(box).pixel(2, 2);
        }
        CloseAllBut(form_->Widget());
    });
    ShowMessage("В буфере обмена картинки нет!");
    ASSERT_TRUE(boxFace) << "no message box was open";
    EXPECT_EQ(*boxFace, kDarkWindow);
}

} // namespace
