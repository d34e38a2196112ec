// SPDX-License-Identifier: MIT
// Views of a held picture against views of the whole, channel by channel.
#include "ViewCloseness.h"

#include "HeldPicture.h"
#include "Placement.h"
#include "ScalePicture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

struct Size {
    int width, height;
};

} // namespace

void PrintViewCloseness(const Picture& picture, const std::vector<std::uint8_t>& bytes,
                        const clipview::PixelBuffer& whole, int largestWidth, int largestHeight)
{
    clipview::HeldPicture held(picture.mimeType, clipview::transfer::Bytes::CopyOf(bytes), largestWidth,
                               largestHeight);
    held.PrepareForResizing(largestWidth, largestHeight);
    // A maximised window, a few a hand drags it to, and a small one.
    const Size areas[] = {{largestWidth, largestHeight}, {1500, 900}, {1180, 760}, {1000, 620}, {640, 420}, {300, 200}};
    int furthest = 0;
    std::int64_t over = 0, channels = 0;
    for (const Size area : areas) {
        // Placed as the window places it.
        const clipview::PlacementRect placed = clipview::PlacePicture(whole.Width(), whole.Height(), area.width, area.height);
        const Size view{placed.width, placed.height};
        if (view.width > whole.Width() || view.height > whole.Height())
            continue;
        const clipview::PixelBuffer ours = held.Scaled(view.width, view.height);
        const clipview::PixelBuffer exact = clipview::ScalePicture(whole, view.width, view.height);
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x)
                for (int shift = 0; shift < 32; shift += 8) {
                    const int distance =
                        std::abs(int(ours.Row(y)[x] >> shift & 0xFF) - int(exact.Row(y)[x] >> shift & 0xFF));
                    furthest = std::max(furthest, distance);
                    over += distance > 1 ? 1 : 0;
                }
        channels += 4 * std::int64_t(view.width) * view.height;
    }
    std::printf("  %-28s views up to %dx%d against the whole's: furthest %d, over one level in %.3f%% of channels\n",
                picture.label.c_str(), largestWidth, largestHeight, furthest,
                channels == 0 ? 0.0 : 100.0 * double(over) / double(channels));
}

} // namespace bench
