// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to DecodeImage under one MIME type (CLIPVIEW_FUZZ_TYPE, set per target):
// it must return a picture within the limits or throw EInvalidGraphic naming the type.
#include "Exception.h"
#include "ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

constexpr const char* kType = CLIPVIEW_FUZZ_TYPE;

bool WithinLimits(const clipview::PixelBuffer& pixels)
{
    return !pixels.Empty() && pixels.Width() >= 1 && pixels.Height() >= 1
        && pixels.Width() <= clipview::kMaxPictureSide && pixels.Height() <= clipview::kMaxPictureSide
        && std::int64_t{pixels.Width()} * pixels.Height() <= clipview::kMaxPicturePixels;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt's image plugins warn about every damaged input; millions of lines hide a real report.
    setenv("QT_LOGGING_RULES", "*=false", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const clipview::PixelBuffer pixels = clipview::DecodeImage(kType, std::span(data, size));
        if (!WithinLimits(pixels)) {
            std::fprintf(stderr, "accepted a picture of %dx%d\n", pixels.Width(), pixels.Height());
            std::abort();
        }
    } catch (const EInvalidGraphic& error) {
        if (error.Message().find(kType) == std::string::npos) {
            std::fprintf(stderr, "refusal without the type: %s\n", error.Message().c_str());
            std::abort();
        }
    } catch (const EOutOfMemory&) {
        // The machine ran out, not the decoder's checks.
    }
    return 0;
}
