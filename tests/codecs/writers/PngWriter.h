// SPDX-License-Identifier: MIT
// Writes PNG fixtures with libpng, sample for sample as the test states them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct PngFixture {
    int width = 0;
    int height = 0;
    int colorType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    // The rows exactly as stored, each padded to whole bytes, one after another.
    std::vector<std::uint8_t> samples = {};
    std::vector<std::uint32_t> palette = {}; // 0xRRGGBB
    std::vector<std::uint8_t> paletteAlpha = {};
    std::vector<std::uint16_t> transparentColor = {}; // one gray value or red, green, blue
    int compressionLevel = 6;
    int filters = 0; // PNG_FILTER_* flags libpng may choose from; 0 leaves the choice to libpng
};

std::vector<std::uint8_t> WritePng(const PngFixture& fixture);

// Writes a picture whose rows come from fillRow, for pictures too large to spell out.
std::vector<std::uint8_t> WritePng(const PngFixture& header,
                                   const std::function<void(int y, std::uint8_t* row)>& fillRow);

// The bytes one stored row of the fixture takes.
std::size_t PngRowBytes(const PngFixture& fixture);
