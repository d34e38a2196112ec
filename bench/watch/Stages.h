// SPDX-License-Identifier: MIT
// clipview's click-to-picture split into its steps, each timed alone in this process on the
// picture the clipboard holds: transfer, decode, scale; beside them Qt's own transfer and PNG
// decode, the floor's inflate, and what first touching a picture's worth of memory costs.
#pragma once

#include <optional>
#include <string>

namespace bench {

struct StageTimes {
    double transferMs = 0; // clipview's SelectionReader, targets and data
    std::optional<double> inflateMs; // IDAT gathered and inflated with libdeflate; PNG only
    double decodeMs = 0;   // clipview's PNG decoder
    double scaleMs = 0;    // clipview's scaler, to the size the window shows
    double qtDecodeMs = 0; // QImage::fromData
    double qtTransferMs = 0; // QClipboard's mimeData()->data(type)
    double touchMs = 0;      // a zeroed block of 4 bytes a pixel, as new[] gives it
    double touchHugeMs = 0;  // the same block in huge pages
};

// One pass over the steps on the clipboard's picture of this MIME type, for a window area of
// this size. Needs a QGuiApplication.
StageTimes TimeStages(const std::string& mimeType, int areaWidth, int areaHeight);

} // namespace bench
