// SPDX-License-Identifier: MIT
// Decodes PNG data with libpng into straight BGRA rows, which read as 0xAARRGGBB words.
#include "PngWithLibpng.h"

#include "Exception.h"
#include "PngLayout.h"

#include <bit>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <string>

namespace clipview {

namespace {

static_assert(std::endian::native == std::endian::little, "BGRA bytes read as 0xAARRGGBB only on little-endian");

// Everything libpng's callbacks touch. Nothing here has a destructor, because libpng leaves its
// callbacks with longjmp.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char error[256] = "";
};

void OnPngError(png_structp png, png_const_charp message)
{
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::strncpy(source->error, message, sizeof source->error - 1);
    png_longjmp(png, 1);
}

// Warnings are about ancillary data that libpng has already dropped; the picture is intact.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->offset)
        png_error(png, "the data ends before the picture does");
    std::memcpy(data, source->bytes.data() + source->offset, length);
    source->offset += length;
}

// Owns libpng's read state for one picture.
class PngSession {
public:
    explicit PngSession(std::span<const std::uint8_t> bytes)
    {
        source_.bytes = bytes;
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source_, OnPngError, OnPngWarning);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (info_ == nullptr) {
            png_destroy_read_struct(&png_, nullptr, nullptr);
            throw EOutOfMemory("not enough memory to start the PNG decoder");
        }
        png_set_read_fn(png_, &source_, ReadPngBytes);
        png_set_user_limits(png_, kMaxPictureSide, kMaxPictureSide);
        png_set_chunk_malloc_max(png_, kMaxPngChunkBytes);
        // A CRC error in any chunk means the data was damaged in transit: refuse, don't guess.
        png_set_crc_action(png_, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    }
    ~PngSession() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }
    const char* Error() const { return source_.error; }

private:
    PngSource source_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Reads the header and asks libpng for 8-bit BGRA with the colours exactly as stored: no gamma
// or colour-space change, since the clipboard's owner meant the values it wrote.
bool ReadPngHeader(const PngSession& session, int& passes)
{
    png_structp png = session.Png();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, session.Info());
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, session.Info());
    return true;
}

// Reads every pass into the picture's own rows, then the chunks up to IEND, so a stream that
// stops early is refused rather than shown half-drawn.
bool ReadPngPixels(const PngSession& session, int passes, PixelBuffer& pixels)
{
    png_structp png = session.Png();
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < pixels.Height(); ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels.Row(y)), nullptr);
    png_read_end(png, nullptr);
    return true;
}

// libpng takes and clears memory for a text chunk as long as its header states before reading
// it, past the chunk cap, so 95 bytes stating a 1 GB chunk cost 1 GB. The data is all here, so
// such a chunk is cut short and refused before libpng sees it.
void CheckChunkLengths(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kPngSignatureBytes || png_sig_cmp(bytes.data(), 0, kPngSignatureBytes) != 0)
        return; // libpng names the fault
    for (std::size_t at = kPngSignatureBytes; bytes.size() - at >= kPngChunkHeadBytes;) {
        const std::uint64_t length = png_get_uint_32(&bytes[at]);
        if (length + kPngChunkFrameBytes > bytes.size() - at)
            throw EInvalidGraphic("the PNG chunk at byte " + std::to_string(at) + " runs past the end of the data");
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0)
            return;
        at += std::size_t(length) + kPngChunkFrameBytes;
    }
}

} // namespace

PixelBuffer DecodePngWithLibpng(std::span<const std::uint8_t> bytes)
{
    CheckChunkLengths(bytes);
    PngSession session(bytes);
    int passes = 0;
    if (!ReadPngHeader(session, passes))
        throw EInvalidGraphic(session.Error());
    const png_uint_32 width = png_get_image_width(session.Png(), session.Info());
    const png_uint_32 height = png_get_image_height(session.Png(), session.Info());
    if (png_get_rowbytes(session.Png(), session.Info()) != std::size_t(width) * 4)
        throw EInvalidGraphic("the PNG decoder did not produce 32-bit pixels");
    // The buffer refuses a size over the limits before it takes any memory.
    PixelBuffer pixels{int(width), int(height)};
    if (!ReadPngPixels(session, passes, pixels))
        throw EInvalidGraphic(session.Error());
    return pixels;
}

} // namespace clipview
