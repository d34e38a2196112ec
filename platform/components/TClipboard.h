// SPDX-License-Identifier: MIT
// The system clipboard, read only. Openings are counted; data reached through a handle stays
// valid until the last Close.
#pragma once

#include "TGraphic.h"

#include <map>
#include <memory>

namespace clipview {
class ClipboardSource;
class HeldPicture;
namespace qt {
class ClipboardWait;
}
}

class TClipboard {
public:
    TClipboard();
    ~TClipboard();

    // Throws EClipboardException when the window system's clipboard cannot be reached.
    void Open();
    void Close();

    // The clipboard's data in the format, or 0 when it holds none. For CF_BITMAP that is the
    // first picture among the offered image types that decodes completely.
    THandle GetAsHandle(unsigned format);

    // Hands over the picture behind a CF_BITMAP handle; throws EInvalidGraphic for an unknown one.
    clipview::HeldPicture TakeBitmap(THandle handle);

private:
    THandle ReadBitmap();

    int openCount_ = 0;
    // While the clipboard is open; the source waits through it, so goes first.
    std::unique_ptr<clipview::qt::ClipboardWait> wait_;
    std::unique_ptr<clipview::ClipboardSource> source_;
    std::map<THandle, std::unique_ptr<clipview::HeldPicture>> bitmaps_;
    THandle lastHandle_ = 0;
};

// The process's clipboard object, created on first use.
TClipboard* Clipboard();
