// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to DecodeImage under one MIME type (CLIPVIEW_FUZZ_TYPE, set per target):
// it must return a picture within the limits or throw EInvalidGraphic naming the type. The bytes
// go the way a clipboard's do, decoded within a copy of themselves: whole, then as coarsely as a
// one-pixel screen allows. Both must accept and refuse alike, and each must put every byte back.
#include "Exception.h"
#include "Decode.h"
#include "PictureLevels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* kType = CLIPVIEW_FUZZ_TYPE;

bool WithinLimits(const clipview::PixelBuffer& pixels)
{
    return !pixels.Empty() && pixels.Width() >= 1 && pixels.Height() >= 1
        && pixels.Width() <= clipview::kMaxPictureSide && pixels.Height() <= clipview::kMaxPictureSide
        && std::int64_t{pixels.Width()} * pixels.Height() <= clipview::kMaxPicturePixels;
}

// Whether the decode accepted the bytes; aborts on a picture over the limits or a refusal that
// does not name the type.
template <typename Decode>
bool Accepts(Decode decode)
{
    try {
        const clipview::ReducedPicture picture = decode();
        const int level = picture.level;
        const std::int64_t width = std::int64_t{picture.pixels.Width()} << level;
        const std::int64_t height = std::int64_t{picture.pixels.Height()} << level;
        if (!WithinLimits(picture.pixels) || level < 0 || width > clipview::kMaxPictureSide
            || height > clipview::kMaxPictureSide || level > clipview::HalvingLevels(int(width), int(height))) {
            std::fprintf(stderr, "accepted a picture of %dx%d at level %d\n", picture.pixels.Width(),
                         picture.pixels.Height(), level);
            std::abort();
        }
        return true;
    } catch (const EInvalidGraphic& error) {
        if (error.Message().find(kType) == std::string::npos) {
            std::fprintf(stderr, "refusal without the type: %s\n", error.Message().c_str());
            std::abort();
        }
    }
    return false;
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
    const std::span<const std::uint8_t> bytes(data, size);
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    const auto expectPutBack = [&](const char* decode) {
        if (!std::ranges::equal(copy, bytes)) {
            std::fprintf(stderr, "the %s decode did not put the bytes back\n", decode);
            std::abort();
        }
    };
    try {
        const bool whole = Accepts([&] { return clipview::DecodeImage(kType, copy); });
        expectPutBack("whole");
        const bool reduced = Accepts([&] { return clipview::DecodeImage(kType, copy, 1, 1); });
        expectPutBack("reduced");
        if (whole != reduced) {
            std::fprintf(stderr, "the reduced decode judged otherwise\n");
            std::abort();
        }
    } catch (const EOutOfMemory&) {
        // The machine ran out, not the decoder's checks.
    }
    return 0;
}
