// clipview's click-to-picture split into its steps, each timed alone in this process on the
// picture the clipboard holds: transfer, decode, scale; beside them the floor's inflate and
// Qt's own PNG decode.
#pragma once

namespace bench {

struct StageTimes {
    double transferMs = 0; // clipview's SelectionReader, targets and data
    double inflateMs = 0;  // IDAT gathered and inflated with libdeflate
    double decodeMs = 0;   // clipview's PNG decoder
    double scaleMs = 0;    // clipview's scaler, to the size the window shows
    double qtDecodeMs = 0; // QImage::fromData
};

// One pass over the steps for a window area of this size.
StageTimes TimeStages(int areaWidth, int areaHeight);

} // namespace bench
