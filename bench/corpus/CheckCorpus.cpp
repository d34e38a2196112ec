// SPDX-License-Identifier: MIT
// clipview_bench_check: decodes every picture of the real-picture corpus with clipview's decoders
// and with the reference for its type, and fails on the first pixel that differs. A PNG is
// checked against libpng's expansion to 8-bit BGRA (a palette looked up, grey spread, 16-bit
// samples cut to their high byte, colours as stored), a JPEG against libjpeg's own BGRA output (also at a half, a quarter and
// an eighth of each side, as a screen smaller than the picture has it decoded), a WebP against
// Qt's reader. A PNG reduced as it decodes is checked against the halved copy of the whole, a
// WebP scaled as it decodes against the block averages of Qt's. A picture make-corpus stored upside
// down in Adobe RGB (named *-tagged.*) is checked against its reference turned and converted to
// sRGB by Qt's colour transforms, within what two colour engines' rounding differs by, and its
// reduced decodes against the block averages.
// Usage: clipview_bench_check CORPUS_FOLDER
#include "Decode.h"
#include "TestPixels.h"
#include "Halving.h"
#include "PictureLevels.h"
#include "PngWithLibpng.h"
#include "Pictures.h"
#include "RowKernels.h"
#include "ViewCloseness.h"

#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <stdexcept>
#include <vector>

namespace {

// A reference decode: width x height 0xAARRGGBB words, straight alpha.
struct Reference {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// libpng's own expansion, the one the program promises for every PNG (its simplified reader
// would scale 16-bit samples to 8 bits instead of cutting them): the decode the tests and the
// differential fuzzer hold the fast path to.
Reference DecodeWithLibpng(const std::vector<std::uint8_t>& bytes)
{
    const clipview::PixelBuffer pixels = clipview::DecodePngWithLibpng(bytes);
    Reference reference{pixels.Width(), pixels.Height(), {}};
    reference.pixels.assign(pixels.Data(), pixels.Data() + std::size_t(pixels.Width()) * std::size_t(pixels.Height()));
    return reference;
}

// libjpeg's defaults at 1/2^level of each side, into BGRA words; the corpus's JPEG is valid, so
// errors simply end the run.
Reference DecodeWithLibjpeg(const std::vector<std::uint8_t>& bytes, int level = 0)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 1;
    info.scale_denom = 1U << level;
    jpeg_start_decompress(&info);
    Reference reference{int(info.output_width), int(info.output_height),
                        std::vector<std::uint32_t>(std::size_t(info.output_width) * info.output_height)};
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(reference.pixels.data() + std::size_t(info.output_scanline) * info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return reference;
}

Reference DecodeWithQt(const std::string& path)
{
    QImageReader::setAllocationLimit(0);
    const QImage image = QImageReader(QString::fromStdString(path)).read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        throw std::runtime_error("Qt cannot read " + path);
    Reference reference{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        reference.pixels.insert(reference.pixels.end(), row, row + image.width());
    }
    return reference;
}

// How far Little CMS and Qt's colour transforms may round the same conversion apart, per channel.
constexpr int kColourEngineTolerance = 2;

// Told by its name, not by the program's own reading of its tags, which the check must not trust.
bool StoredTurnedInAdobeRgb(const bench::Picture& picture)
{
    return picture.path.find("-tagged.") != std::string::npos;
}

// The stored picture given a half turn and converted into sRGB by Qt, from the profile Qt's reader
// finds in the file.
Reference UprightInSrgb(Reference stored, const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    reader.setScaledSize(QSize(8, 8)); // only the profile is wanted
    const QColorSpace profile = reader.read().colorSpace();
    if (!profile.isValid() || profile == QColorSpace::SRgb)
        throw std::runtime_error("Qt finds no colour profile other than sRGB in " + path);
    std::ranges::reverse(stored.pixels);
    QImage image(reinterpret_cast<const uchar*>(stored.pixels.data()), stored.width, stored.height,
                 QImage::Format_ARGB32);
    image.setColorSpace(profile);
    const QImage converted = image.convertedToColorSpace(QColorSpace::SRgb).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < converted.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(converted.constScanLine(y));
        std::copy_n(row, converted.width(), stored.pixels.begin() + std::ptrdiff_t(y) * stored.width);
    }
    return stored;
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

// Empty when every pixel is the same, or within tolerance in each channel, else where the first
// difference is.
std::string FirstDifference(const clipview::PixelBuffer& ours, const Reference& reference, int tolerance = 0)
{
    if (ours.Width() != reference.width || ours.Height() != reference.height)
        return "the sizes differ";
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const std::uint32_t want = reference.pixels[std::size_t(y) * std::size_t(reference.width) + std::size_t(x)];
            if (!Near(PixelAt(ours, x, y), want, tolerance)) {
                char where[96];
                std::snprintf(where, sizeof where, "at %d,%d: %08X instead of %08X", x, y, PixelAt(ours, x, y), want);
                return where;
            }
        }
    return {};
}

// Decoded as a screen of 1/2^level of the picture's size has it decoded.
bool CheckReducedJpeg(const bench::Picture& picture, std::vector<std::uint8_t> bytes, int level)
{
    const Reference reference = DecodeWithLibjpeg(bytes, level);
    const clipview::ReducedPicture ours =
        clipview::DecodeImage(picture.mimeType, bytes, reference.width, reference.height);
    const std::string difference =
        ours.level != level ? "decoded at another fraction" : FirstDifference(ours.pixels, reference);
    std::printf("  %-28s %s at 1/%d\n", picture.label.c_str(),
                difference.empty() ? "as libjpeg decodes it" : ("DIFFERS " + difference).c_str(), 1 << level);
    return difference.empty();
}

// Decoded as a screen of 1/2^level of the picture's size has it decoded: premultiplied again, each
// pixel must be the average the halved copy makes of the whole picture, already checked above.
bool CheckReducedPng(const bench::Picture& picture, std::vector<std::uint8_t> bytes, const clipview::PixelBuffer& whole,
                     int level)
{
    const clipview::PixelBuffer expected = clipview::HalvedCopy(whole, level);
    const clipview::ReducedPicture ours =
        clipview::DecodeImage(picture.mimeType, bytes, expected.Width(), expected.Height());
    std::string difference = ours.level != level ? "decoded at another fraction" : "";
    for (int y = 0; difference.empty() && y < expected.Height(); ++y)
        for (int x = 0; difference.empty() && x < expected.Width(); ++x)
            if (clipview::PremultipliedPixel(PixelAt(ours.pixels, x, y)) != PixelAt(expected, x, y)) {
                char where[96];
                std::snprintf(where, sizeof where, "at %d,%d: %08X against the copy's %08X", x, y,
                              PixelAt(ours.pixels, x, y), PixelAt(expected, x, y));
                difference = where;
            }
    std::printf("  %-28s %s at 1/%d\n", picture.label.c_str(),
                difference.empty() ? "as the halved copy" : ("DIFFERS " + difference).c_str(), 1 << level);
    return difference.empty();
}

// How far a picture decoded for a screen of 1/2^level of its size is from the block averages of
// the whole decode. JPEG and WebP decoders reduce before they turn luma and chroma into RGB, so
// they come near the averages rather than equal to them; printed for a look. False only when the
// decode stopped at another fraction.
bool CompareWithBlockAverages(const bench::Picture& picture, std::vector<std::uint8_t> bytes, const Reference& whole,
                              int level)
{
    const int side = 1 << level;
    const clipview::ReducedPicture ours =
        clipview::DecodeImage(picture.mimeType, bytes, whole.width / side, whole.height / side);
    if (ours.level != level) {
        std::printf("  %-28s DIFFERS: decoded at 1/%d for 1/%d\n", picture.label.c_str(), 1 << ours.level, side);
        return false;
    }
    int furthest = 0;
    double total = 0;
    for (int y = 0; y < ours.pixels.Height(); ++y)
        for (int x = 0; x < ours.pixels.Width(); ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                int sum = 0;
                for (int dy = 0; dy < side; ++dy)
                    for (int dx = 0; dx < side; ++dx)
                        sum += int(whole.pixels[std::size_t(y * side + dy) * std::size_t(whole.width)
                                                + std::size_t(x * side + dx)] >> shift & 0xFF);
                const int distance =
                    std::abs(int(PixelAt(ours.pixels, x, y) >> shift & 0xFF) - (sum + side * side / 2) / (side * side));
                furthest = std::max(furthest, distance);
                total += distance;
            }
    const double mean = total / (4.0 * ours.pixels.Width() * ours.pixels.Height());
    std::printf("  %-28s at 1/%d, against the block averages of the whole: furthest %d, mean %.2f\n",
                picture.label.c_str(), side, furthest, mean);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipview_bench_check CORPUS_FOLDER\n");
        return 2;
    }
    try {
        int failures = 0;
        for (const bench::Picture& picture : bench::CorpusPictures(argv[1])) {
            // The decode works within the bytes and puts them back, so the references read them after.
            std::vector<std::uint8_t> bytes = bench::ReadBytes(picture.path);
            const clipview::PixelBuffer ours = clipview::DecodeImage(picture.mimeType, bytes).pixels;
            const bool png = picture.mimeType == "image/png", jpeg = picture.mimeType == "image/jpeg";
            const bool tagged = StoredTurnedInAdobeRgb(picture);
            Reference reference =
                png ? DecodeWithLibpng(bytes) : jpeg ? DecodeWithLibjpeg(bytes) : DecodeWithQt(picture.path);
            if (tagged)
                reference = UprightInSrgb(std::move(reference), picture.path);
            const std::string difference = FirstDifference(ours, reference, tagged ? kColourEngineTolerance : 0);
            const char* const same = tagged ? "as its reference turned and converted by Qt"
                                     : png  ? "as libpng decodes it"
                                     : jpeg ? "as libjpeg decodes it"
                                            : "as Qt's reader decodes it";
            std::printf("  %-28s %s\n", picture.label.c_str(), difference.empty() ? same : ("DIFFERS " + difference).c_str());
            failures += difference.empty() ? 0 : 1;
            for (int level = 1; jpeg && !tagged && level <= 3; ++level)
                failures += CheckReducedJpeg(picture, bytes, level) ? 0 : 1;
            const int halvings = std::min(3, clipview::HalvingLevels(ours.Width(), ours.Height()));
            for (int level = 1; png && !tagged && level <= halvings; ++level)
                failures += CheckReducedPng(picture, bytes, ours, level) ? 0 : 1;
            // Converted after reducing, a tagged picture comes near the averages, not equal to them.
            for (int level = 1; (!png || tagged) && level <= halvings; ++level)
                failures += CompareWithBlockAverages(picture, bytes, reference, level) ? 0 : 1;
            if (!tagged)
                bench::PrintViewCloseness(picture, bytes, ours, 1920, 1080);
        }
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "clipview_bench_check: %s\n", error.what());
        return 1;
    }
}
