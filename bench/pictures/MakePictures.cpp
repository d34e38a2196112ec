// SPDX-License-Identifier: MIT
// clipview_bench_pictures: writes the harness's test pictures as PNG (and one small JPEG) into a
// folder, skipping those already there (same names, same bytes every run).
// Usage: clipview_bench_pictures FOLDER [--smoke]
#include "PictureRows.h"

#include <png.h>

#include <cstdio>
// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// One row of main's table. The name is the file name in the folder, and it also steers the run:
// its extension picks the encoder and the prefix "tiny." puts it in the smoke set.
struct PictureFile {
    const char* name;
    bench::PictureKind kind;
    int width;
    int height;
};

// Encodes one picture as 8-bit RGB without interlacing, so a single pass over the rows from top to
// bottom is all libpng needs.
void WritePng(const std::filesystem::path& path, const PictureFile& picture)
{
    // The data goes to a side name and takes the final name only once complete. A run cut short
    // thus leaves nothing under the final name, which main would take for a finished picture and
    // skip; the next run truncates the leftover.
    const std::filesystem::path partial = path.string() + ".unfinished";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot create " + partial.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given above, libpng reports a failure by jumping back here, where
    // setjmp then returns nonzero. It has to stand before the writing calls below, which rely on
    // it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("libpng failed writing " + partial.string());
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    bench::PictureRows rows(picture.kind, picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, rows.Row(y).data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    // Comes after fclose, which flushes the last buffered bytes, so the final name never shows a
    // file still being written.
    std::filesystem::rename(partial, path);
}

// Quality 90 with subsampled colours, as cameras and editors write; libjpeg's own error handler
// ends the program, which suits a tool that writes a few files.
void WriteJpeg(const std::filesystem::path& path, const PictureFile& picture)
{
    const std::filesystem::path partial = path.string() + ".unfinished";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot create " + partial.string());
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    // Set before jpeg_create_compress, since that call can already report an error through it.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = JDIMENSION(picture.width);
    jpeg.image_height = JDIMENSION(picture.height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // Derives its settings from in_color_space, so the input format must be set before it. The
    // quality must follow, because this call resets it to the default.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 90, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    bench::PictureRows rows(picture.kind, picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // libjpeg only reads the row, though its type says otherwise.
        JSAMPROW row = const_cast<JSAMPLE*>(rows.Row(y).data());
        // Each call hands over one row and moves libjpeg's own row count on; jpeg_finish_compress
        // expects all image_height rows to have arrived.
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    std::fclose(file);
    std::filesystem::rename(partial, path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: clipview_bench_pictures FOLDER [--smoke]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The flag counts only as the second argument; anything else there is ignored and the full set
    // is written.
    const bool smoke = argc > 2 && std::string(argv[2]) == "--smoke";
    using bench::PictureKind;
    const PictureFile all[] = {
        {"tiny.png", PictureKind::Screenshot, 320, 180},
        {"tiny.jpg", PictureKind::Photo, 320, 180},
        {"screen4k.png", PictureKind::Screenshot, 3840, 2160},
        {"screen8k.png", PictureKind::Screenshot, 7680, 4320},
        {"photo8k.png", PictureKind::Photo, 7680, 4320},
    };
    try {
        std::filesystem::create_directories(folder);
        for (const PictureFile& picture : all) {
            if (smoke && !std::string(picture.name).starts_with("tiny."))
                continue;
            const std::filesystem::path path = folder / picture.name;
            // Only existence is tested, so a changed size or kind in the table takes effect once
            // the old file has been deleted.
            if (std::filesystem::exists(path))
                continue;
            std::fprintf(stderr, "writing %s\n", path.c_str());
            if (path.extension() == ".jpg")
                WriteJpeg(path, picture);
            else
                WritePng(path, picture);
        }
    } catch (const std::exception& error) {
        // The first failure ends the run, but pictures finished before it stay, and the next run
        // carries on from there.
        std::fprintf(stderr, "clipview_bench_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
