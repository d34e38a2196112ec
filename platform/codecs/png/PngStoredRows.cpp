// SPDX-License-Identifier: MIT
// ISA-L inflates real pictures a row at a time about as fast as libdeflate inflates them whole,
// and a row stays in the processor's cache while it is unfiltered and converted.
#include "PngStoredRows.h"

#include "PngRows.h"
#include "VectorState.h"

#include <algorithm>
#include <isa-l/igzip_lib.h>
#include <tuple>

namespace clipview {

PngStoredRows::PngStoredRows(const PngLayout& layout)
    : layout_(layout), inflater_(std::make_unique<inflate_state>())
{
    const std::size_t stride = 1 + layout.RowBytes(layout.width);
    for (std::vector<std::uint8_t>& row : rows_)
        row.assign(stride, 0);
    isal_inflate_init(inflater_.get());
    inflater_->crc_flag = ISAL_ZLIB;
}

PngStoredRows::~PngStoredRows() = default;

const std::uint8_t* PngStoredRows::Next(const PngPass& pass, int row)
{
    const std::size_t size = layout_.RowBytes(pass.width);
    current_ ^= 1;
    std::uint8_t* stored = rows_[current_].data();
    std::uint8_t* above = rows_[current_ ^ 1].data() + 1;
    // A pass starts afresh: its first row's filters see zeros above.
    if (row == 0)
        std::fill_n(above, size, std::uint8_t{0});
    // Pixels under a byte are filtered byte by byte.
    const int distance = layout_.FilterDistance();
    const bool wholeBytes = layout_.BitsPerPixel() >= 8;
    if (!Inflate(stored, 1 + size)
        || !UnfilterRow(stored, above, wholeBytes ? pass.width : int(size), wholeBytes ? distance : 1))
        throw DamagedImageData();
    return stored + 1;
}

bool PngStoredRows::EndsCleanly()
{
    std::uint8_t extra = 0;
    if (Inflate(&extra, 1) || inflater_->block_state != ISAL_BLOCK_FINISH)
        return false;
    // ISA-L reads ahead into a bit buffer: bytes after the stream may wait there.
    const auto rest = layout_.imageData.begin() + std::ptrdiff_t(nextChunk_);
    return inflater_->avail_in == 0 && inflater_->read_in_length == 0
           && std::all_of(rest, layout_.imageData.end(), [](auto chunk) { return chunk.empty(); });
}

// Inflates exactly size bytes into out, reading the image data where each chunk lies, so
// nothing is joined or copied. False when the data is damaged or ends first.
bool PngStoredRows::Inflate(std::uint8_t* out, std::size_t size)
{
    inflater_->next_out = out;
    inflater_->avail_out = std::uint32_t(size);
    while (inflater_->avail_out > 0 && inflater_->block_state != ISAL_BLOCK_FINISH) {
        while (inflater_->avail_in == 0 && nextChunk_ < layout_.imageData.size()) {
            const std::span<const std::uint8_t> chunk = layout_.imageData[nextChunk_++];
            inflater_->next_in = const_cast<std::uint8_t*>(chunk.data()); // ISA-L only reads it
            inflater_->avail_in = std::uint32_t(chunk.size()); // a chunk holds under 2 GB
        }
        const auto before = std::tuple(inflater_->avail_out, inflater_->avail_in, inflater_->read_in_length,
                                       inflater_->block_state);
        const int outcome = isal_inflate(inflater_.get());
        // ISA-L's AVX code leaves the upper halves set, and the row is read by SSE code next.
        ClearUpperVectorHalves();
        if (outcome != ISAL_DECOMP_OK)
            return false;
        // Nothing moved: the data ends before the stream does.
        if (before == std::tuple(inflater_->avail_out, inflater_->avail_in, inflater_->read_in_length,
                                 inflater_->block_state))
            return false;
    }
    return inflater_->avail_out == 0;
}

} // namespace clipview
