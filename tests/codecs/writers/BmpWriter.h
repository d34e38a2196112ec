// SPDX-License-Identifier: MIT
// Builds BMP fixtures field by field, so a test can state every header value it means.
#pragma once

#include <cstdint>
#include <vector>

struct BmpFixture {
    bool fileHeader = true; // false: a bare DIB, as some clipboard owners send
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    // Written after a 40-byte header, or inside a larger one.
    std::vector<std::uint32_t> masks = {};
    std::vector<std::uint32_t> palette = {}; // 0xRRGGBB
    // Pixel rows in file order; the writer pads each to four bytes.
    std::vector<std::vector<std::uint8_t>> rows = {};
};

std::vector<std::uint8_t> WriteBmp(const BmpFixture& fixture);
