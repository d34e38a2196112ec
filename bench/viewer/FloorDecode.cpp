// SPDX-License-Identifier: MIT
#include "FloorDecode.h"

#include "JpegDecoder.h"
#include "PngInflate.h"
#include "PngRows.h"
#include "WebpDecoder.h"

#include <jpeglib.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

// Each stored row unfiltered in place, pass by pass as the image data stores them; whatever the
// layout (a palette, grey, 16 bits a sample, Adam7), the samples are left as they are stored.
FloorPicture UnfilteredPng(std::span<const std::uint8_t> bytes)
{
    // Each row in the inflated data is one filter byte followed by its samples, with the rows of
    // all passes lying one after another.
    InflatedPng inflated = InflatePng(bytes);
    // Pixels under a byte are filtered byte by byte.
    const bool wholeBytes = inflated.bitsPerPixel >= 8;
    // The distance in bytes back to the left neighbour that the filters refer to: 8 for RGBA at 16
    // bits a sample, 1 for a palette at 4 bits a pixel.
    const int bytesPerPixel = wholeBytes ? inflated.bitsPerPixel / 8 : 1;
    // PNG treats the row above a pass's first row as zeros. One row at full width is long enough
    // for the narrower passes too.
    const std::vector<std::uint8_t> zeros(inflated.RowBytes(inflated.width));
    std::uint8_t* row = inflated.rows.Data();
    for (const PngPassSize& pass : inflated.passes) {
        const std::size_t rowBytes = inflated.RowBytes(pass.width);
        const std::uint8_t* above = zeros.data();
        // The row pointer is not reset between passes; it steps over the filter byte and the
        // samples and so runs on into the next pass.
        for (int y = 0; y < pass.height; ++y, row += 1 + rowBytes) {
            // The width is counted in units of bytesPerPixel, so below a byte per pixel it becomes
            // the byte count: 10 pixels at 4 bits go in as width 5 with 1 byte each.
            if (!clipview::UnfilterRow(row, above, wholeBytes ? pass.width : int(rowBytes), bytesPerPixel))
                throw std::runtime_error("a PNG row names no filter");
            // Skips the filter byte. The next row needs this one already unfiltered, which is why
            // the rows must go from top to bottom.
            above = row + 1;
        }
    }
    return {QSize(inflated.width, inflated.height), std::move(inflated.rows)};
}

// The manager must stay the first member: libjpeg hands back a pointer to it, which error_exit
// casts to the whole struct to reach the jump buffer.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

FloorPicture DecodedJpeg(std::span<const std::uint8_t> bytes, QSize screen)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    // Ahead of the jump point, so a refusal unwinds it as usual.
    HugeBlock pixels;
    info.err = jpeg_std_error(&errors.manager);
    // libjpeg's default handler would end the process; this one returns control to the setjmp
    // below, which frees the decoder and throws.
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
    };
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error("libjpeg refused the JPEG");
    }
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Three bytes a pixel, matching rowSize below. It must follow jpeg_read_header, which sets a
    // default output format.
    info.out_color_space = JCS_EXT_RGB;
    const QSize whole(int(info.image_width), int(info.image_height));
    info.scale_num = 1;
    // Level 0 decodes at full size, 1 at a half, 2 at a quarter. The scale has to be set before
    // jpeg_start_decompress, which works out output_width and output_height from it.
    info.scale_denom = 1U << clipview::JpegDctLevel(whole.width(), whole.height(), screen.width(), screen.height());
    jpeg_start_decompress(&info);
    const std::size_t rowSize = std::size_t(info.output_width) * 3;
    pixels = HugeBlock(rowSize * info.output_height);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.Data() + rowSize * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return {whole, std::move(pixels)};
}

// An opaque WebP scaled by libwebp as it decodes to the halving that still covers the screen, as
// the program decodes it.
FloorPicture DecodedWebp(std::span<const std::uint8_t> bytes, QSize screen)
{
    WebPDecoderConfig config;
    // The first call fails if the header and the library disagree on their version; the second
    // reads only the picture's header, enough to choose the level and size before decoding.
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
        throw std::runtime_error("libwebp refused the WebP");
    const WebPBitstreamFeatures& features = config.input;
    const int level =
        clipview::WebpScaledLevel(features.has_alpha, features.width, features.height, screen.width(), screen.height());
    // The shift rounds down, so a width of 4001 at level 1 becomes 2000.
    const QSize size(features.width >> level, features.height >> level);
    const int channels = features.has_alpha ? 4 : 3;
    const std::size_t rowSize = std::size_t(size.width()) * channels;
    HugeBlock pixels(rowSize * std::size_t(size.height()));
    config.options.use_scaling = level > 0;
    config.options.scaled_width = size.width();
    config.options.scaled_height = size.height();
    config.output.colorspace = features.has_alpha ? MODE_BGRA : MODE_RGB;
    // libwebp writes straight into pixels and does not own that memory, so WebPFreeDecBuffer
    // leaves it alone. Size and stride must describe the block exactly as allocated above.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.Data();
    config.output.u.RGBA.stride = int(rowSize);
    config.output.u.RGBA.size = pixels.Size();
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        throw std::runtime_error("libwebp could not decode the WebP");
    return {QSize(features.width, features.height), std::move(pixels)};
}

} // namespace

// Matches the type exactly and throws for any other. The screen size matters to JPEG and WebP
// only; a PNG is always unfiltered whole.
FloorPicture DecodeForFloor(const std::string& mimeType, std::span<const std::uint8_t> bytes, QSize screen)
{
    if (mimeType == "image/png")
        return UnfilteredPng(bytes);
    if (mimeType == "image/jpeg")
        return DecodedJpeg(bytes, screen);
    if (mimeType == "image/webp")
        return DecodedWebp(bytes, screen);
    throw std::runtime_error("the floor reads no " + mimeType);
}

} // namespace bench
