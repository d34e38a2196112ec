// SPDX-License-Identifier: MIT
// clipview's click-to-picture split into its steps, each timed alone in this process on the
// picture the clipboard holds: transfer, decode, scale; beside them Qt's own transfer and PNG
// decode, the floor's inflate, and what first touching a picture's worth of memory costs.
#pragma once

namespace bench {

struct StageTimes {
    double transferMs = 0; // clipview's SelectionReader, targets and data
    double inflateMs = 0;  // IDAT gathered and inflated with libdeflate
    double decodeMs = 0;   // clipview's PNG decoder
    double scaleMs = 0;    // clipview's scaler, to the size the window shows
    double qtDecodeMs = 0; // QImage::fromData
    double qtTransferMs = 0; // QClipboard's mimeData()->data("image/png")
    double touchMs = 0;      // a zeroed block of 4 bytes a pixel, as new[] gives it
    double touchHugeMs = 0;  // the same block in huge pages
};

// One pass over the steps for a window area of this size. Needs a QGuiApplication.
StageTimes TimeStages(int areaWidth, int areaHeight);

} // namespace bench
