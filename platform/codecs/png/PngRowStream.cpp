// SPDX-License-Identifier: MIT
// ISA-L inflates real pictures a row at a time about as fast as libdeflate inflates them whole,
// and a row stays in the processor's cache while it is unfiltered and summed.
#include "PngRowStream.h"

#include "Halving.h"
#include "PngRows.h"
#include "Packing.h"
#include "RowSource.h"
#include "VectorState.h"

#include <algorithm>
#include <exception>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace clipview {

namespace {

// Thrown through the reduction when the image data turns out damaged.
struct DamagedImageData : std::exception {
    const char* what() const noexcept override { return "the PNG image data is damaged"; }
};

class PngRowStream final : public RowSource {
public:
    // opaque reads every alpha as 255, for pictures whose alpha is zero throughout.
    PngRowStream(const PngLayout& layout, bool opaque)
        : layout_(layout), opaque_(opaque || layout.bytesPerPixel == 3), inflater_(std::make_unique<inflate_state>())
    {
        const std::size_t stride = 1 + std::size_t(layout.width) * std::size_t(layout.bytesPerPixel);
        for (std::vector<std::uint8_t>& row : rows_)
            row.assign(stride, 0);
        isal_inflate_init(inflater_.get());
        inflater_->crc_flag = ISAL_ZLIB;
    }

    int Width() const override { return layout_.width; }
    int Height() const override { return layout_.height; }
    SourceAlpha Alpha() const override { return opaque_ ? SourceAlpha::Premultiplied : SourceAlpha::Straight; }

    const std::uint32_t* Read(int y, int slot) override
    {
        std::vector<std::uint8_t>& row = rows_[y % 2];
        const std::vector<std::uint8_t>& above = rows_[(y + 1) % 2]; // zeros above the first row
        if (!Inflate(row.data(), row.size())
            || !UnfilterRow(row.data(), above.data() + 1, layout_.width, layout_.bytesPerPixel))
            throw DamagedImageData();
        return Convert(row.data() + 1, slot);
    }

    // Whether the stream ends right after the last row, its checksum right, with no byte after it.
    bool EndsCleanly()
    {
        std::uint8_t extra = 0;
        if (Inflate(&extra, 1) || inflater_->block_state != ISAL_BLOCK_FINISH)
            return false;
        // ISA-L reads ahead into a bit buffer: bytes after the stream may wait there.
        const auto rest = layout_.imageData.begin() + std::ptrdiff_t(nextChunk_);
        return inflater_->avail_in == 0 && inflater_->read_in_length == 0
               && std::all_of(rest, layout_.imageData.end(), [](auto chunk) { return chunk.empty(); });
    }

    // Whether some pixel read so far has any alpha at all, and whether every one is opaque.
    bool AnyAlpha() const { return opaque_ || (anyBits_ >> 24) != 0; }
    bool AllOpaque() const { return opaque_ || (allBits_ >> 24) == 0xFF; }

private:
    // Inflates exactly size bytes into out, reading the image data where each chunk lies, so
    // nothing is joined or copied. False when the data is damaged or ends first.
    bool Inflate(std::uint8_t* out, std::size_t size)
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

    const std::uint32_t* Convert(const std::uint8_t* samples, int slot)
    {
        std::vector<std::uint32_t>& words = words_[slot];
        words.resize(std::size_t(layout_.width));
        if (layout_.bytesPerPixel == 3) {
            RgbToWords(samples, words.data(), layout_.width);
            return words.data();
        }
        RgbaToWords(samples, words.data(), layout_.width);
        if (opaque_) {
            for (std::uint32_t& word : words)
                word |= 0xFF000000u;
            return words.data();
        }
        std::uint32_t any = 0;
        std::uint32_t all = ~0u;
        for (const std::uint32_t word : words) {
            any |= word;
            all &= word;
        }
        anyBits_ |= any;
        allBits_ &= all;
        return words.data();
    }

    const PngLayout& layout_;
    const bool opaque_;
    std::unique_ptr<inflate_state> inflater_;
    std::size_t nextChunk_ = 0;
    std::vector<std::uint8_t> rows_[2]; // each with its filter byte ahead
    std::vector<std::uint32_t> words_[RowSource::kSlots];
    std::uint32_t anyBits_ = 0;
    std::uint32_t allBits_ = ~0u;
};

// The reduced picture, or nothing when the data is damaged or holds no alpha at all.
std::optional<ReducedPicture> Reduce(const PngLayout& layout, int level, bool opaque, bool& anyAlpha)
{
    try {
        PngRowStream rows(layout, opaque);
        PixelBuffer pixels = HalvedCopy(rows, level);
        if (!rows.EndsCleanly())
            return std::nullopt;
        anyAlpha = rows.AnyAlpha();
        if (!anyAlpha)
            return std::nullopt;
        if (!rows.AllOpaque())
            pixels.Unpremultiply();
        return ReducedPicture{std::move(pixels), level};
    } catch (const DamagedImageData&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<ReducedPicture> DecodePngReduced(const PngLayout& layout, int level)
{
    if (!layout.WindowHoldsEveryDistance())
        return std::nullopt;
    bool anyAlpha = true;
    std::optional<ReducedPicture> picture = Reduce(layout, level, false, anyAlpha);
    // Some programs leave the alpha channel empty on pictures meant to be opaque.
    if (!anyAlpha)
        picture = Reduce(layout, level, true, anyAlpha);
    return picture;
}

} // namespace clipview
