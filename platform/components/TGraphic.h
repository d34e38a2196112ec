// SPDX-License-Identifier: MIT
// A graphic a picture can hold, and the clipboard formats graphics load from.
#pragma once

#include <cstdint>

// Clipboard data is reached through handles that stay valid while the clipboard is open.
using THandle = std::uintptr_t;
using HPALETTE = std::uintptr_t;
inline constexpr unsigned CF_BITMAP = 2;

class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;
    // Takes the clipboard's data for the format; throws EInvalidGraphic when there is none.
    virtual void LoadFromClipboardFormat(unsigned format, THandle data, HPALETTE palette) = 0;
};
