// SPDX-License-Identifier: MIT
// Our colours and fonts in Qt's terms.
#include "QtGraphics.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <cstdlib>

namespace clipview::qt {

// Gives colours and fonts their Qt form: named system colours come from the application's palette,
// read anew at each call, and the rest are fixed.
QColor ResolveColor(TColor color)
{
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clBtnFace: return palette.color(QPalette::Button);
    case clWindowText: return palette.color(QPalette::WindowText);
    case clWindow: return palette.color(QPalette::Base);
    case clBlack: return Qt::black;
    case clWhite: return Qt::white;
    }
    // A value outside the five above comes out black.
    return Qt::black;
}

void ApplyFont(QWidget& widget, const TFont& font)
{
    QFont qfont(QString::fromStdString(font.Name));
    // The sign of Height is dropped: -13 and 13 both give 13 pixels.
    qfont.setPixelSize(std::abs(font.Height));
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    qfont.setStrikeOut(font.StrikeOut);
    widget.setFont(qfont);
}

} // namespace clipview::qt
