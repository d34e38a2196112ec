// SPDX-License-Identifier: MIT
// A PNG's stored rows, inflated and unfiltered one at a time as they are asked for, so that only
// two rows are ever held, however large the picture.
#pragma once

#include "PngLayout.h"
#include "PngPasses.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

struct inflate_state;

namespace clipview {

// Thrown when the image data turns out damaged, so that the whole decode judges and names it.
struct DamagedImageData : std::exception {
    const char* what() const noexcept override { return "the PNG image data is damaged"; }
};

class PngStoredRows {
public:
    explicit PngStoredRows(const PngLayout& layout);
    ~PngStoredRows();
    PngStoredRows(const PngStoredRows&) = delete;
    PngStoredRows& operator=(const PngStoredRows&) = delete;

    // The samples of the next stored row, row `row` of `pass`, valid until the next call. Rows are
    // asked for in the order they are stored. Throws DamagedImageData.
    const std::uint8_t* Next(const PngPass& pass, int row);

    // Whether the stream ends right after the last row, its checksum right, with no byte after it.
    bool EndsCleanly();

private:
    bool Inflate(std::uint8_t* out, std::size_t size);

    const PngLayout& layout_;
    std::unique_ptr<inflate_state> inflater_;
    std::size_t nextChunk_ = 0;
    std::vector<std::uint8_t> rows_[2]; // each with its filter byte ahead
    int current_ = 0;
};

} // namespace clipview
