// SPDX-License-Identifier: MIT
// The one table of MIME types and their decoders.
#include "CodecTable.h"

#include "BmpDecoder.h"
#include "GifDecoder.h"
#include "JpegDecoder.h"
#include "PngDecoder.h"
#include "QtImageDecoder.h"
#include "WebpDecoder.h"

namespace clipview {

namespace {

// Most preferred first, as ClipboardImageTypes lists them; owners name BMP three ways.
constexpr Codec kCodecs[] = {
    {"image/png", DecodePng},  {"image/bmp", DecodeBmp},   {"image/x-bmp", DecodeBmp},
    {"image/x-MS-bmp", DecodeBmp}, {"image/tiff", DecodeTiff}, {"image/jpeg", DecodeJpeg},
    {"image/gif", DecodeGif},  {"image/webp", DecodeWebp},
};

} // namespace

std::span<const Codec> Codecs()
{
    return kCodecs;
}

} // namespace clipview
