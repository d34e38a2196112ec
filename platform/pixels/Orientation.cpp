// SPDX-License-Identifier: MIT
// Turning stored pixels upright: mirrors and half turns in place, quarter turns into a new
// picture a tile at a time.
#include "Orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace clipview {

namespace {

// A quarter turn reads the source down its columns; tiles this size keep the rows they read
// in the cache until every pixel of them is used.
constexpr int kTile = 64;

template <int kBytes>
void SwapPixels(std::uint8_t* a, std::uint8_t* b)
{
    std::uint8_t held[kBytes];
    std::memcpy(held, a, kBytes);
    std::memcpy(a, b, kBytes);
    std::memcpy(b, held, kBytes);
}

// Row a becomes row b read backwards, and b becomes a read backwards; one row is reversed
// where a and b are the same.
template <int kBytes>
void SwapReversed(std::uint8_t* a, std::uint8_t* b, int width)
{
    const int count = a == b ? width / 2 : width;
    for (int x = 0; x < count; ++x)
        SwapPixels<kBytes>(a + std::ptrdiff_t(x) * kBytes, b + std::ptrdiff_t(width - 1 - x) * kBytes);
}

template <int kBytes>
void MirrorInPlace(PixelBuffer& pixels)
{
    for (int y = 0; y < pixels.Height(); ++y)
        SwapReversed<kBytes>(pixels.RowBytes(y), pixels.RowBytes(y), pixels.Width());
}

template <int kBytes>
void Rotate180InPlace(PixelBuffer& pixels)
{
    for (int top = 0, bottom = pixels.Height() - 1; top <= bottom; ++top, --bottom)
        SwapReversed<kBytes>(pixels.RowBytes(top), pixels.RowBytes(bottom), pixels.Width());
}

void FlipInPlace(PixelBuffer& pixels, int bytesPerPixel)
{
    const std::size_t rowBytes = std::size_t(pixels.Width()) * std::size_t(bytesPerPixel);
    for (int top = 0, bottom = pixels.Height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.RowBytes(top), pixels.RowBytes(top) + rowBytes, pixels.RowBytes(bottom));
}

// Where the upright picture's pixel (0, 0) lies in the stored one, and how far the stored
// address moves for a step right and a step down in the upright picture.
struct QuarterTurn {
    const std::uint8_t* origin;
    std::ptrdiff_t stepRight;
    std::ptrdiff_t stepDown;
};

QuarterTurn QuarterTurnOf(const PixelBuffer& stored, Orientation orientation, int bytesPerPixel)
{
    // A step right in the upright picture is a step along a stored column, down or up; a step
    // down is a step along a stored row, right or left.
    const std::ptrdiff_t rowStep = std::ptrdiff_t(stored.Stride());
    const bool fromLastRow = orientation == Orientation::Rotate90Clockwise || orientation == Orientation::Transverse;
    const bool fromLastColumn = orientation == Orientation::Transverse || orientation == Orientation::Rotate90CounterClockwise;
    const int row = fromLastRow ? stored.Height() - 1 : 0;
    const int column = fromLastColumn ? stored.Width() - 1 : 0;
    return {stored.RowBytes(row) + std::ptrdiff_t(column) * bytesPerPixel, fromLastRow ? -rowStep : rowStep,
            fromLastColumn ? -bytesPerPixel : bytesPerPixel};
}

template <int kBytes>
PixelBuffer QuarterTurned(const PixelBuffer& stored, Orientation orientation)
{
    PixelBuffer upright(stored.Height(), stored.Width(), stored.Format());
    const QuarterTurn turn = QuarterTurnOf(stored, orientation, kBytes);
    for (int tileTop = 0; tileTop < upright.Height(); tileTop += kTile) {
        const int tileBottom = std::min(tileTop + kTile, upright.Height());
        for (int tileLeft = 0; tileLeft < upright.Width(); tileLeft += kTile) {
            const int tileRight = std::min(tileLeft + kTile, upright.Width());
            for (int y = tileTop; y < tileBottom; ++y) {
                const std::uint8_t* from = turn.origin + std::ptrdiff_t(y) * turn.stepDown;
                std::uint8_t* to = upright.RowBytes(y);
                for (int x = tileLeft; x < tileRight; ++x)
                    std::memcpy(to + std::ptrdiff_t(x) * kBytes, from + std::ptrdiff_t(x) * turn.stepRight, kBytes);
            }
        }
    }
    return upright;
}

template <int kBytes>
PixelBuffer Turned(PixelBuffer stored, Orientation orientation)
{
    switch (orientation) {
    case Orientation::Upright: break;
    case Orientation::Mirror: MirrorInPlace<kBytes>(stored); break;
    case Orientation::Rotate180: Rotate180InPlace<kBytes>(stored); break;
    case Orientation::Flip: FlipInPlace(stored, kBytes); break;
    case Orientation::Transpose:
    case Orientation::Rotate90Clockwise:
    case Orientation::Transverse:
    case Orientation::Rotate90CounterClockwise: return QuarterTurned<kBytes>(stored, orientation);
    }
    return stored;
}

} // namespace

PixelBuffer TurnedUpright(PixelBuffer stored, Orientation orientation)
{
    if (orientation == Orientation::Upright || stored.Empty())
        return stored;
    if (stored.Format() == PixelFormat::Rgb24)
        return Turned<3>(std::move(stored), orientation);
    return Turned<4>(std::move(stored), orientation);
}

} // namespace clipview
