// SPDX-License-Identifier: MIT
// Writes JPEG fixtures with libjpeg.
#include "JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// Compresses the rows that fixture.fillRow supplies into a memory buffer, one scanline at a time.
// SetColourSpace has to run before quality and progression are set: jpeg_set_defaults resets the
// quality, and the progressive scan script depends on the components chosen. On an error libjpeg's
// standard handler ends the process, so nothing here checks for failure.
void SetColourSpace(jpeg_compress_struct& info, JpegFixture::Kind kind)
{
    using Kind = JpegFixture::Kind;
    info.input_components = kind == Kind::Gray ? 1 : kind == Kind::Rgb ? 3 : 4;
    info.in_color_space = kind == Kind::Gray ? JCS_GRAYSCALE : kind == Kind::Rgb ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    if (kind == Kind::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    // libjpeg marks every CMYK file as Adobe's; a plain one must drop the mark.
    if (kind == Kind::PlainCmyk)
        info.write_Adobe_marker = FALSE;
    // Setting the colour space gives some components factors of 2, which would halve the chroma,
    // so the factors are levelled after it.
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
}

} // namespace

std::vector<std::uint8_t> WriteJpeg(const JpegFixture& fixture)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates its own. The final address and size are known only
    // after jpeg_finish_compress, and jpeg_destroy_compress does not release the memory, hence the
    // std::free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(fixture.width);
    info.image_height = JDIMENSION(fixture.height);
    SetColourSpace(info, fixture.kind);
    jpeg_set_quality(&info, 100, TRUE);
    if (fixture.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(std::size_t(fixture.width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        fixture.fillRow(int(info.next_scanline), row.data());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}
