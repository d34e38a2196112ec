// SPDX-License-Identifier: MIT
#include "Stages.h"

#include "HugeBlock.h"
#include "ImageDecoder.h"
#include "Measures.h"
#include "Placement.h"
#include "PictureScaler.h"
#include "PngInflate.h"
#include "SelectionReader.h"
#include "WarmMemory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <memory>

#include <stdexcept>

namespace bench {

StageTimes TimeStages(int areaWidth, int areaHeight)
{
    StageTimes times;
    WarmFreeMemory();
    auto start = Clock::now();
    clipview::x11::SelectionReader reader;
    reader.Targets();
    const auto bytes = reader.Read("image/png");
    if (!bytes)
        throw std::runtime_error("the clipboard holds no image/png");
    times.transferMs = Milliseconds(Clock::now() - start);

    start = Clock::now();
    const InflatedPng inflated = InflatePng(*bytes);
    times.inflateMs = Milliseconds(Clock::now() - start);

    start = Clock::now();
    const clipview::PixelBuffer pixels = clipview::DecodeImage("image/png", *bytes);
    times.decodeMs = Milliseconds(Clock::now() - start);

    const clipview::PlacementRect place =
        clipview::PlacePicture(pixels.Width(), pixels.Height(), areaWidth, areaHeight);
    start = Clock::now();
    const clipview::PixelBuffer scaled = clipview::ScalePicture(pixels, place.width, place.height);
    times.scaleMs = Milliseconds(Clock::now() - start);

    start = Clock::now();
    const QImage image = QImage::fromData(bytes->data(), int(bytes->size()), "PNG");
    times.qtDecodeMs = Milliseconds(Clock::now() - start);

    start = Clock::now();
    const QByteArray qtBytes = QGuiApplication::clipboard()->mimeData()->data("image/png");
    times.qtTransferMs = Milliseconds(Clock::now() - start);

    const std::size_t pictureBytes = std::size_t(pixels.Width()) * pixels.Height() * 4;
    start = Clock::now();
    {
        const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[pictureBytes]());
        times.touchMs = Milliseconds(Clock::now() - start);
    }
    start = Clock::now();
    {
        HugeBlock block(pictureBytes);
        std::memset(block.Data(), 0, block.Size());
        times.touchHugeMs = Milliseconds(Clock::now() - start);
    }
    if (image.isNull() || scaled.Empty() || inflated.width != pixels.Width() ||
        std::size_t(qtBytes.size()) != bytes->size())
        throw std::runtime_error("a step gave no picture");
    return times;
}

} // namespace bench
