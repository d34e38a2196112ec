// SPDX-License-Identifier: MIT
#include "Stages.h"

#include "HugeBlock.h"
#include "Decode.h"
#include "Measures.h"
#include "Placement.h"
#include "ScalePicture.h"
#include "PngInflate.h"
#include "SelectionReader.h"
#include "WarmMemory.h"
#include "WindowSystem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <memory>
#include <optional>

#include <stdexcept>
#include <string>
#include <thread>

namespace bench {
namespace {

using namespace std::chrono_literals;

// The watcher runs no event loop, so Qt learns that the clipboard changed hands only here: until
// it has seen the change it lists the last owner's types and refuses any other.
void WaitForQtToSee(const QString& mimeType)
{
    const auto deadline = Clock::now() + 10s;
    while (!QGuiApplication::clipboard()->mimeData()->hasFormat(mimeType)) {
        if (Clock::now() > deadline)
            throw std::runtime_error("Qt does not see the clipboard's " + mimeType.toStdString());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace

StageTimes TimeStages(const std::string& mimeType, int areaWidth, int areaHeight)
{
    StageTimes times;
    WarmFreeMemory();
    auto start = Clock::now();
    clipview::x11::SelectionReader reader;
    reader.Targets();
    auto bytes = reader.Read(mimeType);
    if (!bytes)
        throw std::runtime_error("the clipboard holds no " + mimeType);
    times.transferMs = Milliseconds(Clock::now() - start);

    // Kept to the end, so the decode below does not start in the memory the inflate just freed.
    std::optional<InflatedPng> inflated;
    if (mimeType == "image/png") {
        start = Clock::now();
        inflated = InflatePng(*bytes);
        times.inflateMs = Milliseconds(Clock::now() - start);
    }

    start = Clock::now();
    // As the program decodes a clipboard's picture: no finer than the screen shows.
    const clipview::qt::ScreenSize screen = clipview::qt::LargestScreen();
    const clipview::ReducedPicture decoded =
        clipview::DecodeImage(mimeType, std::span(bytes->data(), bytes->size()), screen.width, screen.height);
    const int width = decoded.pixels.Width() << decoded.level, height = decoded.pixels.Height() << decoded.level;
    times.decodeMs = Milliseconds(Clock::now() - start);

    const clipview::PlacementRect place =
        clipview::PlacePicture(width, height, areaWidth, areaHeight);
    start = Clock::now();
    const clipview::PixelBuffer scaled = clipview::ScalePicture(decoded.pixels, place.width, place.height);
    times.scaleMs = Milliseconds(Clock::now() - start);

    start = Clock::now();
    // Qt names its formats as the MIME subtype: PNG, JPEG, WEBP.
    const QByteArray qtFormat =
        QByteArray::fromStdString(mimeType.substr(mimeType.find('/') + 1)).toUpper();
    const QImage image = QImage::fromData(bytes->data(), int(bytes->size()), qtFormat.constData());
    times.qtDecodeMs = Milliseconds(Clock::now() - start);

    WaitForQtToSee(QString::fromStdString(mimeType));
    start = Clock::now();
    const QByteArray qtBytes =
        QGuiApplication::clipboard()->mimeData()->data(QString::fromStdString(mimeType));
    times.qtTransferMs = Milliseconds(Clock::now() - start);

    const std::size_t pictureBytes = std::size_t(width) * std::size_t(height) * 4;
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
    if (image.isNull())
        throw std::runtime_error("Qt could not decode the " + mimeType);
    if (std::size_t(qtBytes.size()) != bytes->size())
        throw std::runtime_error("Qt's transfer of the " + mimeType + " gave " +
                                 std::to_string(qtBytes.size()) + " bytes, not " +
                                 std::to_string(bytes->size()));
    if (scaled.Empty() || (inflated && inflated->width != width))
        throw std::runtime_error("a step gave no picture");
    return times;
}

} // namespace bench
