// SPDX-License-Identifier: MIT
// The memory a progressive JPEG's coefficients wait in until its last scan: libjpeg takes it from
// malloc and clears it, 280 MB of fresh 4 KB pages for a 48 MP photo, touched for the clearing
// and again for the decode. Here the kernel's zeroed pages serve as they are, huge where it can.
#pragma once

#include "HugePageMapping.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <optional>
#include <vector>

namespace clipview {

class JpegCoefficientArrays {
public:
    JpegCoefficientArrays() = default;
    JpegCoefficientArrays(const JpegCoefficientArrays&) = delete;
    JpegCoefficientArrays& operator=(const JpegCoefficientArrays&) = delete;

    // Takes over the block arrays of info's memory manager, which libjpeg asks for only for
    // progressive and multi-scan streams. Must outlive libjpeg's use of info.
    void Install(jpeg_decompress_struct& info);

private:
    struct Array {
        JDIMENSION blocksPerRow = 0;
        JDIMENSION rows = 0;
        JDIMENSION maxAccess = 0;
        // Set once allocated; empty for an array of no blocks.
        std::optional<HugePageMapping> mapping;
        std::vector<JBLOCKROW> rowStarts;
    };

    static jvirt_barray_ptr Request(j_common_ptr info, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                    JDIMENSION rows, JDIMENSION maxAccess);
    static void Realize(j_common_ptr info);
    static JBLOCKARRAY Access(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION count,
                              boolean writable);
    // False when memory is short or over the manager's limit.
    bool Allocate(long limit);

    std::vector<std::unique_ptr<Array>> arrays_;
    void (*realizeOthers_)(j_common_ptr) = nullptr;
};

} // namespace clipview
