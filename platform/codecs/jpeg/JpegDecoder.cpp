// SPDX-License-Identifier: MIT
// Decodes JPEG data with libjpeg straight into the picture's rows: R G B bytes, since a JPEG is
// opaque and a quarter fewer bytes of fresh memory is a quarter less to fault in; CMYK into
// 32-bit rows, converted in place to 0xAARRGGBB words.
#include "JpegDecoder.h"

#include "Exception.h"
#include "InkColours.h"
#include "JpegCoefficientArrays.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace clipview {

namespace {

// Real progressive pictures have about ten scans; thousands of tiny scans only burn time.
constexpr int kMaxScans = 500;
// libjpeg's inverse DCT stops at an eighth of each side, three halvings.
constexpr int kMaxDctLevel = 3;
// Room for tables and row buffers beside the whole-picture coefficient arrays.
constexpr long kWorkingMemory = 64L * 1024 * 1024;

// Everything libjpeg's callbacks touch. Nothing here has a destructor, because the callbacks
// leave libjpeg with longjmp.
struct JpegErrors {
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailJpeg(j_common_ptr info, const char* message)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    std::longjmp(errors->jump, 1);
}

void OnJpegError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    FailJpeg(info, message);
}

// libjpeg only warns about a premature end or corrupt data and then fills in grey; a picture
// with holes is no picture, so a warning (level -1) fails like an error.
void OnJpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        OnJpegError(info);
}

void OnJpegProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        FailJpeg(info, "the JPEG stream has too many scans");
}

// Owns libjpeg's read state for one picture.
class JpegSession {
public:
    JpegSession()
    {
        std::memset(&info_, 0, sizeof info_);
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = OnJpegError;
        errors_.manager.emit_message = OnJpegMessage;
        progress_.progress_monitor = OnJpegProgress;
    }
    ~JpegSession() { jpeg_destroy_decompress(&info_); }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    jpeg_decompress_struct& Info() { return info_; }
    jpeg_progress_mgr& Progress() { return progress_; }
    std::jmp_buf& Jump() { return errors_.jump; }
    const char* Error() const { return errors_.message; }
    // The ICC profile joined from the APP2 segments by KeepIccProfile; empty when none.
    const std::vector<std::uint8_t>& IccProfile() const { return iccProfile_; }
    std::vector<std::uint8_t>& IccProfile() { return iccProfile_; }

    JpegCoefficientArrays& CoefficientArrays() { return coefficients_; }

private:
    // Destroyed after info_, which its arrays serve until jpeg_destroy_decompress.
    JpegCoefficientArrays coefficients_;
    jpeg_decompress_struct info_;
    JpegErrors errors_{};
    jpeg_progress_mgr progress_{};
    std::vector<std::uint8_t> iccProfile_;
};

bool ReadJpegHeader(JpegSession& session, std::span<const std::uint8_t> bytes)
{
    jpeg_decompress_struct& info = session.Info();
    if (setjmp(session.Jump()))
        return false;
    jpeg_create_decompress(&info);
    session.CoefficientArrays().Install(info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    // The segments of an ICC profile, which CMYK inks are converted through.
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    return true;
}

// Joins the ICC profile's segments into the session, as libjpeg keeps them only until the
// decode ends. Segments that do not join up leave the picture untagged: libjpeg's warning about
// them ends here, no fault in the picture.
void KeepIccProfile(JpegSession& session)
{
    jpeg_decompress_struct& info = session.Info();
    if (setjmp(session.Jump()))
        return;
    JOCTET* profile = nullptr;
    unsigned int length = 0;
    const bool found = jpeg_read_icc_profile(&info, &profile, &length);
    if (found)
        session.IccProfile().assign(profile, profile + length);
    std::free(profile);
}

bool IsCmyk(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// The whole-picture coefficient arrays of a progressive stream take two bytes per sample of
// each component, its blocks rounded up to whole MCUs; nothing a valid stream of this size
// needs goes beyond that.
long CoefficientMemory(const jpeg_decompress_struct& info)
{
    const long paddedWidth = long(info.image_width) + 32;
    const long paddedHeight = long(info.image_height) + 32;
    return paddedWidth * paddedHeight * info.num_components * long(sizeof(JCOEF));
}

// Reads every scanline into the picture's own rows and then up to the end marker, so a
// stream that stops early is refused.
bool ReadJpegPixels(JpegSession& session, PixelBuffer& pixels)
{
    jpeg_decompress_struct& info = session.Info();
    if (setjmp(session.Jump()))
        return false;
    info.out_color_space = IsCmyk(info) ? JCS_CMYK : JCS_EXT_RGB;
    info.mem->max_memory_to_use = kWorkingMemory + CoefficientMemory(info);
    info.progress = &session.Progress();
    jpeg_start_decompress(&info);
    if (int(info.output_width) != pixels.Width() || int(info.output_height) != pixels.Height())
        FailJpeg(reinterpret_cast<j_common_ptr>(&info), "the JPEG decoder did not stop at the size asked for");
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.RowBytes(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// The plain formula, for CMYK without a profile Little CMS can use, as viewers without colour
// management show it.
void ConvertCmykPlainly(PixelBuffer& pixels, bool inverted)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels.Data());
    std::uint32_t* out = pixels.Data();
    const std::size_t count = std::size_t(pixels.Width()) * std::size_t(pixels.Height());
    for (std::size_t i = 0; i < count; ++i, bytes += 4) {
        std::uint32_t c = bytes[0], m = bytes[1], y = bytes[2], k = bytes[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        const std::uint32_t r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
        out[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

// Adobe's programs store CMYK inverted (and mark the file with their APP14 segment); others
// store it plain. The inks go through the picture's own profile where it carries one.
void ConvertCmykToRgb(JpegSession& session, PixelBuffer& pixels)
{
    const bool inverted = session.Info().saw_Adobe_marker;
    if (!ConvertInksToSrgb(pixels, inverted ? InkStorage::Inverted : InkStorage::Plain, session.IccProfile()))
        ConvertCmykPlainly(pixels, inverted);
}

} // namespace

int JpegDctLevel(int width, int height, int coverWidth, int coverHeight)
{
    return std::min(kMaxDctLevel, CoveringLevel(width, height, coverWidth, coverHeight));
}

ReducedPicture DecodeJpeg(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight)
{
    JpegSession session;
    if (!ReadJpegHeader(session, bytes))
        throw EInvalidGraphic(session.Error());
    jpeg_decompress_struct& info = session.Info();
    // Refused before any memory is taken, whatever fraction is decoded.
    CheckPictureSize(info.image_width, info.image_height);
    const int width = int(info.image_width), height = int(info.image_height);
    const int level = JpegDctLevel(width, height, coverWidth, coverHeight);
    info.scale_num = 1;
    info.scale_denom = 1U << level;
    // CMYK has four samples a pixel, as many as a 0xAARRGGBB word has bytes.
    PixelBuffer pixels(width >> level, height >> level, IsCmyk(info) ? PixelFormat::Argb32 : PixelFormat::Rgb24);
    if (IsCmyk(info))
        KeepIccProfile(session);
    if (!ReadJpegPixels(session, pixels))
        throw EInvalidGraphic(session.Error());
    if (IsCmyk(info))
        ConvertCmykToRgb(session, pixels);
    return {std::move(pixels), level};
}

} // namespace clipview
