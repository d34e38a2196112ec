// SPDX-License-Identifier: MIT
// The comparison programs: a window captioned "Clipboard", 700 x 497, with the two buttons where
// clipview has them. What "Show pictures" does depends on the mode.
#pragma once

#include <QImage>
#include <QWidget>

namespace bench {

enum class ViewerMode {
    Bare,  // buttons only: what any Qt program costs to start
    Plain, // the straightforward program: QClipboard::image(), drawn scaled to fit
    Floor, // raw transfer + the least costly decode (FloorDecode.h), then one picture of the
           // fitted size drawn once, as if scaling were free
};

class ViewerWindow : public QWidget {
public:
    ViewerWindow(ViewerMode mode, QRgb floorColour);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void ShowPictures();
    void ReadFloor();

    ViewerMode mode_;
    QRgb floorColour_;
    QImage picture_;
};

// Where a picture goes: fills the width or the height, proportions kept, top-left corner.
QRect FitRect(QSize picture, QSize area);

} // namespace bench
