// The main window as its layout draws it, and the texts the program shows.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <string>
#include <vector>

namespace clipview::systemtest {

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

} // namespace clipview::systemtest
