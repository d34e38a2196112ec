// SPDX-License-Identifier: MIT
// GIF through Qt's reader, after our own walk of its structure.
#include "GifDecoder.h"

#include "GifCheck.h"
#include "QtImageDecoder.h"

namespace clipview {

ReducedPicture DecodeGif(std::span<std::uint8_t> bytes, int /*coverWidth*/, int /*coverHeight*/)
{
    // Qt's GIF reader draws what a cut stream lacks in black instead of failing, and its size
    // report gives the first frame's sides where the screen's are large; the check refuses what
    // either would make too large.
    CheckGifStructure(bytes);
    return {DecodeWithQt("gif", bytes)};
}

} // namespace clipview
