// SPDX-License-Identifier: MIT
// The picture area draws the picture where the placement rule puts it, crisp when enlarged,
// averaged when reduced, with the form's face around it and through its transparent parts.
#include "Placement.h"
#include "TBitmap.h"
#include "Unit1.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace {

using clipview::PixelBuffer;

PixelBuffer Picture(int width, int height, const std::function<std::uint32_t(int, int)>& colourAt)
{
    PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.Row(y)[x] = colourAt(x, y);
    return pixels;
}

class Drawing : public testing::Test {
protected:
    Drawing() : form_(std::make_unique<TForm1>(nullptr))
    {
        form_->Show();
    }

    void ShowPicture(PixelBuffer pixels)
    {
        form_->Image1->Picture().SetGraphic(std::make_unique<TBitmap>(clipview::HeldPicture(std::move(pixels))));
    }

    void Resize(int width, int height)
    {
        form_->SetClientWidth(width);
        form_->SetClientHeight(height);
        QApplication::processEvents();
    }

    QImage Grab() const { return form_->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<TForm1> form_;
    // The face the form takes from the desktop's palette, known apart from what is drawn.
    const QRgb face_ = QApplication::palette().color(QPalette::Button).rgb();
};

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

TEST_F(Drawing, PlacesThePictureByTheRuleWithTheFaceAround)
{
    const struct {
        int w, h;
    } cases[] = {{1400, 700}, {100, 400}, {300, 300}, {2000, 100}, {700, 497}, {100, 700}, {7680, 4320}};
    for (const auto& c : cases) {
        ShowPicture(Picture(c.w, c.h, [](int, int) { return kRed; }));
        const QImage shot = Grab();
        const clipview::PlacementRect place = clipview::PlacePicture(c.w, c.h, 700, 497);
        const std::string desc = std::to_string(c.w) + "x" + std::to_string(c.h);
        // Probe the corners along the top row and the left column, clear of the buttons.
        EXPECT_EQ(shot.pixel(place.width - 1, 0), kRed) << desc << ": last column";
        EXPECT_EQ(shot.pixel(0, place.height - 1), kRed) << desc << ": last row";
        if (place.width < 700) {
            EXPECT_EQ(shot.pixel(place.width, 0), face_) << desc << ": right of the picture";
        }
        if (place.height < 497) {
            EXPECT_EQ(shot.pixel(0, place.height), face_) << desc << ": below the picture";
        }
    }
}

TEST_F(Drawing, ButtonsStayAboveThePicture)
{
    ShowPicture(Picture(700, 497, [](int, int) { return kRed; }));
    const QImage shot = Grab();
    for (const QPoint centre : {QPoint(348, 172), QPoint(348, 308)})
        EXPECT_NE(shot.pixel(centre), kRed) << centre.x() << "," << centre.y();
}

TEST_F(Drawing, FollowsTheWindowWhenResized)
{
    ShowPicture(Picture(1400, 700, [](int, int) { return kRed; }));
    Resize(400, 600);
    QImage shot = Grab();
    EXPECT_EQ(shot.pixel(399, 0), kRed);
    EXPECT_EQ(shot.pixel(0, 199), kRed);
    EXPECT_EQ(shot.pixel(0, 200), face_);

    Resize(1000, 300);
    shot = Grab();
    EXPECT_EQ(shot.pixel(599, 0), kRed) << "height-bound now: 600 x 300";
    EXPECT_EQ(shot.pixel(600, 0), face_);
}

TEST_F(Drawing, EnlargedPixelsStaySolidBlocks)
{
    const QRgb colours[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
    ShowPicture(Picture(2, 2, [&](int x, int y) { return colours[y][x]; }));
    Resize(400, 400);
    const QImage shot = Grab();
    // Away from the buttons: the left column of blocks, and the right one below them.
    EXPECT_EQ(shot.pixel(0, 0), colours[0][0]);
    EXPECT_EQ(shot.pixel(199, 100), colours[0][0]);
    EXPECT_EQ(shot.pixel(0, 200), colours[1][0]);
    EXPECT_EQ(shot.pixel(199, 399), colours[1][0]);
    EXPECT_EQ(shot.pixel(200, 399), colours[1][1]);
    EXPECT_EQ(shot.pixel(399, 399), colours[1][1]);
    EXPECT_EQ(shot.pixel(399, 0), colours[0][1]);
    EXPECT_EQ(shot.pixel(200, 100), colours[0][1]);
}

TEST_F(Drawing, ReducedFineDetailAveragesToGrey)
{
    ShowPicture(Picture(800, 800, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; }));
    Resize(200, 200);
    const QImage shot = Grab();
    for (int y = 0; y < 130; y += 7)
        for (int x = 0; x < 160; x += 7) {
            const QRgb pixel = shot.pixel(x, y);
            ASSERT_NEAR(qRed(pixel), 128, 1) << x << "," << y;
            ASSERT_NEAR(qGreen(pixel), 128, 1) << x << "," << y;
        }
}

TEST_F(Drawing, TransparentPartsShowTheFace)
{
    ShowPicture(Picture(200, 100, [](int x, int) { return x < 100 ? 0x00FF0000u : kBlue; }));
    Resize(400, 200);
    const QImage shot = Grab();
    EXPECT_EQ(shot.pixel(10, 10), face_) << "transparent half";
    EXPECT_EQ(shot.pixel(390, 10), kBlue) << "opaque half";
}

// Quadrants of red, blue, green and white, as a PNG an image editor puts on the clipboard.
// Quadrants of red, blue, green and white, encoded as an image editor puts it on the clipboard.
std::vector<std::uint8_t> QuadrantFile(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2, h = size.height() / 2;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, w, h, QColor(kRed));
    painter.fillRect(w, 0, size.width() - w, h, QColor(kBlue));
    painter.fillRect(0, h, w, size.height() - h, Qt::green);
    painter.end();
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return {file.begin(), file.end()};
}

bool Near(QRgb pixel, QRgb expected, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance && std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance
           && std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

// A clipboard's picture is decoded no finer than the screens show where its type allows (a PNG,
// JPEG or WebP at a fraction of its size), or whole and then reduced (a BMP). Whatever was
// decoded, it draws by the same rule at the first frame, at a size a screen shows, and in a
// window larger than any screen, enlarged from the screen's copy.
TEST_F(Drawing, PictureLargerThanTheScreensDrawsByOneRuleAtEverySize)
{
    QSize screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens = screens.expandedTo(screen->size() * screen->devicePixelRatio());
    const QSize size = screens * 4;
    const struct {
        const char* mimeType;
        const char* format;
        int tolerance; // a JPEG's loss of compression at the quadrants' edges
    } cases[] = {{"image/png", "PNG", 0}, {"image/jpeg", "JPEG", 12}, {"image/webp", "WEBP", 12}, {"image/bmp", "BMP", 0}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = QuadrantFile(size, c.format);
        auto bitmap = std::make_unique<TBitmap>(clipview::HeldPicture(
            c.mimeType, clipview::transfer::Bytes::CopyOf(bytes), screens.width(), screens.height()));
        Resize(700, 497);
        form_->Image1->Picture().SetGraphic(std::move(bitmap));

        const auto expectQuadrants = [&](QSize area, const std::string& when) {
            const QImage shot = Grab();
            const clipview::PlacementRect place = clipview::PlacePicture(size.width(), size.height(), area.width(), area.height());
            const int right = place.width - 3, bottom = place.height - 3;
            const std::string what = std::string(c.mimeType) + ", " + when;
            EXPECT_TRUE(Near(shot.pixel(2, 2), kRed, c.tolerance)) << what;
            EXPECT_TRUE(Near(shot.pixel(right, 2), kBlue, c.tolerance)) << what;
            EXPECT_TRUE(Near(shot.pixel(2, bottom), 0xFF00FF00, c.tolerance)) << what;
            EXPECT_TRUE(Near(shot.pixel(right, bottom), 0xFFFFFFFF, c.tolerance)) << what;
            EXPECT_TRUE(Near(shot.pixel(place.width / 2 - 3, 2), kRed, c.tolerance)) << what;
            EXPECT_TRUE(Near(shot.pixel(place.width / 2 + 3, 2), kBlue, c.tolerance)) << what;
        };
        expectQuadrants({700, 497}, "the first frame");
        QApplication::processEvents();
        Resize(screens.width() - 100, screens.height() - 100);
        expectQuadrants(screens - QSize(100, 100), "within the screen");
        Resize(screens.width() + 300, screens.height() + 200);
        expectQuadrants(screens + QSize(300, 200), "beyond the screen");
    }
}

TEST_F(Drawing, HiddenAreaDrawsNothing)
{
    ShowPicture(Picture(700, 497, [](int, int) { return kRed; }));
    form_->Image1->SetVisible(false);
    EXPECT_EQ(Grab().pixel(0, 0), face_);
    form_->Image1->SetVisible(true);
    EXPECT_EQ(Grab().pixel(0, 0), kRed);
}

} // namespace

// Run with a device pixel ratio above 1: the picture is scaled once, straight to device pixels,
// so the edge between two enlarged pixels stays sharp and falls on a whole device pixel.
TEST_F(Drawing, ScalesStraightToDevicePixels)
{
    ShowPicture(Picture(2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; }));
    const QImage shot = form_->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = form_->Widget()->devicePixelRatioF();
    ASSERT_GT(ratio, 1.0) << "run with QT_SCALE_FACTOR above 1";
    const int width = int(std::lround(700 * ratio));
    const int height = int(std::lround(350 * ratio));
    EXPECT_EQ(shot.pixel(width / 2 - 1, 0), kRed);
    EXPECT_EQ(shot.pixel(width / 2, 0), kBlue) << "no blend at the edge between the two pixels";
    EXPECT_EQ(shot.pixel(0, height - 1), kRed);
    EXPECT_NE(shot.pixel(0, height + 1), kRed) << "nothing drawn below the picture";
}
