#include "Stages.h"

#include "ImageDecoder.h"
#include "Measures.h"
#include "Placement.h"
#include "PictureScaler.h"
#include "PngInflate.h"
#include "SelectionReader.h"

#include <QImage>

#include <stdexcept>

namespace bench {

StageTimes TimeStages(int areaWidth, int areaHeight)
{
    StageTimes times;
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
    if (image.isNull() || scaled.Empty() || inflated.width != pixels.Width())
        throw std::runtime_error("a step gave no picture");
    return times;
}

} // namespace bench
