// SPDX-License-Identifier: MIT
// A bitmap taking its pixels from the clipboard.
#include "TBitmap.h"

#include "Exception.h"
#include "TClipboard.h"

void TBitmap::LoadFromClipboardFormat(unsigned format, THandle data, HPALETTE)
{
    if (format != CF_BITMAP || data == 0)
        throw EInvalidGraphic("Unsupported clipboard format or no bitmap on the clipboard");
    picture_ = Clipboard()->TakeBitmap(data);
}
