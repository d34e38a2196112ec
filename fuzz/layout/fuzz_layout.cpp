// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the layout reader: it must return a tree or throw LayoutError at a
// real position, never crash, hang or throw anything else.
#include "LayoutError.h"
#include "LayoutParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        clipview::ParseLayout(text, "fuzz");
    } catch (const clipview::LayoutError& error) {
        // Every error points into the text, so a position below 1:1 is a fault.
        if (error.Line() < 1 || error.Column() < 1)
            std::abort();
    }
    return 0;
}
