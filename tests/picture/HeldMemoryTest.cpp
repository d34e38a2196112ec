// SPDX-License-Identifier: MIT
// What a picture being scaled holds in memory, measured as the process's resident memory: the
// one copy the largest screen needs where a halving serves, the pixels alone where none does,
// and never the bytes once that copy is made. A picture of tens of megabytes makes a part held in error unmistakable; picture
// memory is mapped on its own, so what is let go leaves the process at once.
#include "HeldPicture.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <span>
#include <unistd.h>
#include <vector>

namespace clipview {
namespace {

struct Size {
    int width, height;
};

std::int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0;
    std::int64_t resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Noise, so the bytes take about as much memory as the pixels.
struct NoisePng {
    explicit NoisePng(Size size)
        : size(size), png(EncodePng(MakeRandomPicture(size.width, size.height, 17), PngCompression::Stored))
    {
    }
    std::int64_t PixelBytes() const { return std::int64_t(size.width) * size.height * 4; }

    Size size;
    std::vector<std::uint8_t> png;
};

TEST(HeldMemory, IsTheCopyTheLargestSizeNeedsOrThePixelsAlone)
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's shadow of every byte touched, and its quarantine of freed ones, are
    // resident too: they would hide what the picture itself holds.
    GTEST_SKIP() << "resident memory is the sanitizer's as well";
#endif
    const NoisePng halving({4096, 2048});
    const NoisePng odd({4095, 2048});
    enum Held { Copy, PixelsAlone };
    const struct {
        const char* desc;
        const NoisePng& source;
        Size decodedFor; // none: the whole picture
        Size largest;
        Held held;
    } cases[] = {
        {"decoded whole: the copy replaces the pixels", halving, {0, 0}, {1024, 512}, Copy},
        {"decoded for the largest size: the pixels are the copy", halving, {1024, 512}, {1024, 512}, Copy},
        {"under twice the largest size: the bytes go", halving, {0, 0}, {2560, 1440}, PixelsAlone},
        {"sides that do not halve: the bytes go", odd, {0, 0}, {1024, 512}, PixelsAlone},
    };
    for (const auto& test : cases) {
        const std::int64_t whole = test.source.PixelBytes();
        const std::int64_t copy = whole / 16; // a quarter of each side
        const std::int64_t expected = test.held == Copy ? copy : whole;

        const std::int64_t before = ResidentBytes();
        HeldPicture picture("image/png", transfer::Bytes::CopyOf(test.source.png), test.decodedFor.width,
                            test.decodedFor.height);
        picture.PrepareForResizing(test.largest.width, test.largest.height);
        // Every size a live resize asks for reads only what is held, a window larger than the
        // largest screen included.
        for (const Size target : {test.largest, Size{700, 300}, Size{5, 3}, Size{2048, 1024}})
            picture.Scaled(target.width, target.height);
        const std::int64_t held = ResidentBytes() - before;

        // The bytes, as large as the pixels, or pixels decoded again one halving finer than the
        // copy, would hold many copies more.
        EXPECT_NEAR(double(held), double(expected), double(2 * copy))
            << test.desc << ": " << held / 1000000 << " MB held, " << expected / 1000000 << " MB expected";
    }
}

} // namespace
} // namespace clipview
