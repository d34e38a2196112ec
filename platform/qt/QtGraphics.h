// SPDX-License-Identifier: MIT
// Our colours and fonts in Qt's terms.
#pragma once

#include "Graphics.h"

#include <QColor>

class QWidget;

namespace clipview::qt {

QColor ResolveColor(TColor color);
// Sets the widget's font; heights are 96-dpi pixels, so they scale with the screen.
void ApplyFont(QWidget& widget, const TFont& font);

} // namespace clipview::qt
