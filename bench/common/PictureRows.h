// SPDX-License-Identifier: MIT
// The harness's test pictures, one row at a time and the same bytes on every run: a
// screenshot-like kind (flat areas and text-like detail, compresses well) and a photo-like kind
// (noisy gradients, compresses poorly). Both carry two marks the watcher looks for on screen.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

enum class PictureKind { Screenshot, Photo };

// A solid block near the top-left corner: its middle stays this colour when the picture is
// scaled to fit the window, whatever the size.
inline constexpr std::uint32_t kProbeColour = 0xC0306A;
// A solid band along the bottom edge, so a repaint at a new size shows where the picture ends.
inline constexpr std::uint32_t kEdgeColour = 0x1FA05B;

// Block and band, as fractions of the picture's width and height.
inline constexpr double kProbeFrom = 0.02;
inline constexpr double kProbeTo = 0.15;
inline constexpr double kEdgeBand = 0.025;

class PictureRows {
public:
    PictureRows(PictureKind kind, int width, int height);

    // Row y as packed RGB, 3 bytes a pixel.
    const std::vector<std::uint8_t>& Row(int y);

private:
    void ScreenshotRow(int y);
    void PhotoRow(int y);
    void Put(int x, std::uint32_t rgb);
    void Marks(int y);

    PictureKind kind_;
    int width_;
    int height_;
    int cell_; // One text cell's height in pixels; the detail grows with the picture.
    std::uint32_t noise_ = 12345;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> glyphs_; // 64 glyphs of 5 x 7 bits.
};

} // namespace bench
