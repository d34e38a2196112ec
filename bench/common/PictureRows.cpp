// SPDX-License-Identifier: MIT
#include "PictureRows.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

// Computes each picture row from its coordinates and fixed seeds, so no picture is ever held
// whole. Row fills the shared row_ buffer with one of the two kinds and then lets Marks paint over
// it; the returned reference shows the new content after the next call. Photo grain comes from a
// running state, so the same bytes need the rows requested once each, in the same order.
std::uint32_t Hash(std::uint32_t value)
{
    value ^= value >> 16;
    value *= 0x7FEB352D;
    value ^= value >> 15;
    value *= 0x846CA68B;
    return value ^ (value >> 16);
}

} // namespace

PictureRows::PictureRows(PictureKind kind, int width, int height)
    : kind_(kind), width_(width), height_(height), cell_(std::max(4, width / 240)),
      row_(std::size_t(width) * 3), glyphs_(64 * 7)
{
    // Seven bytes a glyph, one per glyph row, with the low five bits as its dots.
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        glyphs_[i] = std::uint8_t(Hash(std::uint32_t(i) + 77) & 0x1F);
}

void PictureRows::Put(int x, std::uint32_t rgb)
{
    row_[std::size_t(x) * 3] = std::uint8_t(rgb >> 16);
    row_[std::size_t(x) * 3 + 1] = std::uint8_t(rgb >> 8);
    row_[std::size_t(x) * 3 + 2] = std::uint8_t(rgb);
}

const std::vector<std::uint8_t>& PictureRows::Row(int y)
{
    if (kind_ == PictureKind::Screenshot)
        ScreenshotRow(y);
    else
        PhotoRow(y);
    Marks(y);
    return row_;
}

// A desktop: a title bar, a side panel, flat tiles, and lines of small glyphs on white.
void PictureRows::ScreenshotRow(int y)
{
    const int titleBar = height_ * 3 / 100;
    const int panelEnd = width_ / 5;
    const int line = y / cell_;
    const int inLine = y % cell_;
    const int glyphRow = inLine * 10 / cell_ - 1; // 7 rows of glyph, margins above and below
    const int pixel = std::max(1, cell_ / 10);     // one glyph bit, in pixels
    for (int x = 0; x < width_; ++x) {
        std::uint32_t colour = 0xFFFFFF;
        if (y < titleBar) {
            colour = 0x2B3A55;
        } else if (x < panelEnd) {
            colour = (line % 6 == 2) ? 0xCFD8E6 : 0xEEF0F3;
        } else if ((x / (cell_ * 40) + line / 12) % 7 == 3 && line % 12 < 8) {
            colour = 0x3C78D8 + std::uint32_t((x / (cell_ * 40)) % 3) * 0x201000;
        } else if (glyphRow >= 0 && glyphRow < 7) {
            const int cellX = x / (pixel * 6);
            const std::uint32_t id = Hash(std::uint32_t(line * 4099 + cellX));
            // About one cell in seven is blank, like a gap between words, and every fifth line is
            // empty.
            const bool space = id % 7 == 0 || (line % 5 == 4);
            // Six columns to a cell: five for the glyph, the sixth as spacing.
            const int bit = (x / pixel) % 6;
            if (!space && bit < 5 && (glyphs_[(id >> 8) % 64 * 7 + glyphRow] >> bit & 1))
                colour = 0x222222;
        }
        Put(x, colour);
    }
}

// Smooth colour ramps and waves, with grain a camera would leave.
void PictureRows::PhotoRow(int y)
{
    const double v = double(y) / height_;
    for (int x = 0; x < width_; ++x) {
        const double u = double(x) / width_;
        const double wave = std::sin(u * 9.0 + v * 4.0) * 40.0;
        double channel[3] = {60 + 150 * u + wave, 90 + 120 * v - wave, 170 - 90 * u * v + wave / 2};
        std::uint32_t colour = 0;
        for (double& c : channel) {
            noise_ = noise_ * 1664525u + 1013904223u;
            // The state's top five bits give 0 to 31, so the grain runs from -24 to 22.5.
            c += double(int(noise_ >> 27) - 16) * 1.5;
            // Clamped first, because converting a negative double to an unsigned type is
            // undefined.
            colour = colour << 8 | std::uint32_t(std::clamp(c, 0.0, 255.0));
        }
        Put(x, colour);
    }
}

void PictureRows::Marks(int y)
{
    // A height of 500 gives ceil(12.5) = 13 rows of band.
    if (y >= height_ - std::max(1, int(std::ceil(height_ * kEdgeBand)))) {
        for (int x = 0; x < width_; ++x)
            Put(x, kEdgeColour);
        return;
    }
    if (y < int(height_ * kProbeFrom) || y >= int(height_ * kProbeTo))
        return;
    for (int x = int(width_ * kProbeFrom); x < int(width_ * kProbeTo); ++x)
        Put(x, kProbeColour);
}

} // namespace bench
