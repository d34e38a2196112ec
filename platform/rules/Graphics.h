// SPDX-License-Identifier: MIT
// Colours and fonts as the layout names them.
#pragma once

#include <string>

// System colours, resolved from the window system's palette when applied.
enum TColor { clBtnFace, clWindowText, clWindow, clBlack, clWhite };

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

struct TFont {
    std::string Name = "Tahoma";
    // In 96-dpi pixels. The layout's sign tells the em size (negative) from the cell height
    // (positive); both are drawn as a pixel size of the magnitude, so they do not differ here.
    int Height = -11;
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};
