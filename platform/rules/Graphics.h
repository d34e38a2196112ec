// Colours and fonts as the layout names them.
#pragma once

#include <string>

// System colours, resolved from the window system's palette when applied.
enum TColor { clBtnFace, clWindowText, clWindow, clBlack, clWhite };

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

struct TFont {
    std::string Name = "Tahoma";
    // Negative: the character height in pixels without internal leading (the em size);
    // positive: the cell height. Either way in 96-dpi pixels.
    int Height = -11;
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};
