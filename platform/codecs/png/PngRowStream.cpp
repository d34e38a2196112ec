// SPDX-License-Identifier: MIT
// Every stored row becomes words once, and goes where its pixels land: into the halving as a
// row source, into block sums pass by pass, or into the whole picture.
#include "PngRowStream.h"

#include "Halving.h"
#include "PngSamples.h"
#include "PngStoredRows.h"
#include "RowSource.h"
#include "ScatteredHalving.h"

#include <utility>
#include <vector>

namespace clipview {

namespace {

// The stored rows as words, with what their alpha has shown so far.
class PngWords {
public:
    // opaque reads every alpha as 255, for pictures whose alpha is zero throughout.
    PngWords(const PngLayout& layout, bool opaque)
        : samples_(layout), opaque_(opaque || samples_.Opaque()), rows_(layout)
    {
    }

    SourceAlpha Alpha() const { return opaque_ ? SourceAlpha::Premultiplied : SourceAlpha::Straight; }

    // Row `row` of pass as words in `words`, which is at least the pass's width long.
    void Read(const PngPass& pass, int row, std::uint32_t* words)
    {
        samples_.ToWords(rows_.Next(pass, row), words, pass.width);
        if (opaque_) {
            if (!samples_.Opaque())
                for (int x = 0; x < pass.width; ++x)
                    words[x] |= 0xFF000000u;
            return;
        }
        std::uint32_t any = 0;
        std::uint32_t all = ~0u;
        for (int x = 0; x < pass.width; ++x) {
            any |= words[x];
            all &= words[x];
        }
        anyBits_ |= any;
        allBits_ &= all;
    }

    bool EndsCleanly() { return rows_.EndsCleanly(); }
    // Whether some pixel read so far has any alpha at all, and whether every one is opaque.
    bool AnyAlpha() const { return opaque_ || (anyBits_ >> 24) != 0; }
    bool AllOpaque() const { return opaque_ || (allBits_ >> 24) == 0xFF; }

private:
    const PngSamples samples_;
    const bool opaque_;
    PngStoredRows rows_;
    std::uint32_t anyBits_ = 0;
    std::uint32_t allBits_ = ~0u;
};

// A picture stored row after row, read by the halving in order.
class PngRowSource final : public RowSource {
public:
    PngRowSource(const PngLayout& layout, PngWords& words)
        : pass_{0, 0, 1, 1, layout.width, layout.height}, words_(words)
    {
    }

    int Width() const override { return pass_.width; }
    int Height() const override { return pass_.height; }
    SourceAlpha Alpha() const override { return words_.Alpha(); }

    const std::uint32_t* Read(int y, int slot) override
    {
        std::vector<std::uint32_t>& row = rows_[slot];
        row.resize(std::size_t(pass_.width));
        words_.Read(pass_, y, row.data());
        return row.data();
    }

private:
    const PngPass pass_;
    PngWords& words_;
    std::vector<std::uint32_t> rows_[RowSource::kSlots];
};

// Calls land(pass, y, words) with every stored row in order, y the picture's row.
template <typename Land>
void ForEachStoredRow(const PngLayout& layout, PngWords& words, Land land)
{
    std::vector<std::uint32_t> row(std::size_t(layout.width));
    for (const PngPass& pass : PngPasses(layout))
        for (int j = 0; j < pass.height; ++j) {
            words.Read(pass, j, row.data());
            land(pass, pass.y0 + j * pass.stepY, row.data());
        }
}

PixelBuffer Halved(const PngLayout& layout, PngWords& words, int level)
{
    if (!layout.interlaced) {
        PngRowSource rows(layout, words);
        return HalvedCopy(rows, level);
    }
    ScatteredHalving halving(layout.width, layout.height, level);
    ForEachStoredRow(layout, words, [&](const PngPass& pass, int y, const std::uint32_t* row) {
        halving.AddRow(y, pass.x0, pass.stepX, row, pass.width, words.Alpha());
    });
    return halving.Averages();
}

// The reduced picture, or nothing when the data is damaged or holds no alpha at all.
std::optional<ReducedPicture> Reduce(const PngLayout& layout, int level, bool opaque, bool& anyAlpha)
{
    try {
        PngWords words(layout, opaque);
        PixelBuffer pixels = Halved(layout, words, level);
        if (!words.EndsCleanly())
            return std::nullopt;
        anyAlpha = words.AnyAlpha();
        if (!anyAlpha)
            return std::nullopt;
        if (!words.AllOpaque())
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

std::optional<PixelBuffer> DecodePngRows(const PngLayout& layout)
{
    if (!layout.WindowHoldsEveryDistance())
        return std::nullopt;
    try {
        PixelBuffer pixels(layout.width, layout.height);
        PngWords words(layout, false);
        if (!layout.interlaced) {
            const PngPass whole{0, 0, 1, 1, layout.width, layout.height};
            for (int y = 0; y < layout.height; ++y)
                words.Read(whole, y, pixels.Row(y));
        } else {
            ForEachStoredRow(layout, words, [&](const PngPass& pass, int y, const std::uint32_t* row) {
                std::uint32_t* target = pixels.Row(y) + pass.x0;
                for (int i = 0; i < pass.width; ++i)
                    target[std::ptrdiff_t(i) * pass.stepX] = row[i];
            });
        }
        if (!words.EndsCleanly())
            return std::nullopt;
        return pixels;
    } catch (const DamagedImageData&) {
        return std::nullopt;
    }
}

} // namespace clipview
