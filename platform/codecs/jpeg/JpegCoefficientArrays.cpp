// SPDX-License-Identifier: MIT
// libjpeg's block arrays on fresh mappings.
#include "JpegCoefficientArrays.h"

#include <cstdlib>
#include <jerror.h>
#include <new>

namespace clipview {

namespace {

JpegCoefficientArrays& ArraysOf(j_common_ptr info)
{
    return *static_cast<JpegCoefficientArrays*>(info->client_data);
}

// Stops the decode the way libjpeg's own manager does; longjmps, so nothing with a destructor
// may be alive in the caller.
[[noreturn]] void Fail(j_common_ptr info, int code)
{
    info->err->msg_code = code;
    (*info->err->error_exit)(info);
    std::abort(); // error_exit never returns
}

} // namespace

void JpegCoefficientArrays::Install(jpeg_decompress_struct& info)
{
    info.client_data = this;
    realizeOthers_ = info.mem->realize_virt_arrays;
    info.mem->request_virt_barray = Request;
    info.mem->realize_virt_arrays = Realize;
    info.mem->access_virt_barray = Access;
}

jvirt_barray_ptr JpegCoefficientArrays::Request(j_common_ptr info, int pool, boolean, JDIMENSION blocksPerRow,
                                                JDIMENSION rows, JDIMENSION maxAccess)
{
    // The image pool is freed when the decode ends; these arrays live as long as the session.
    if (pool != JPOOL_IMAGE)
        Fail(info, JERR_BAD_POOL_ID);
    JpegCoefficientArrays& self = ArraysOf(info);
    Array* array = nullptr;
    try {
        array = self.arrays_.emplace_back(std::make_unique<Array>()).get();
    } catch (const std::bad_alloc&) {
        array = nullptr;
    }
    if (array == nullptr)
        Fail(info, JERR_OUT_OF_MEMORY);
    array->blocksPerRow = blocksPerRow;
    array->rows = rows;
    array->maxAccess = maxAccess;
    return reinterpret_cast<jvirt_barray_ptr>(array);
}

void JpegCoefficientArrays::Realize(j_common_ptr info)
{
    JpegCoefficientArrays& self = ArraysOf(info);
    if (!self.Allocate(info->mem->max_memory_to_use))
        Fail(info, JERR_OUT_OF_MEMORY);
    // The sample arrays some decodes ask for stay with libjpeg's manager.
    self.realizeOthers_(info);
}

bool JpegCoefficientArrays::Allocate(long limit)
{
    std::size_t total = 0;
    for (const std::unique_ptr<Array>& array : arrays_)
        total += std::size_t(array->blocksPerRow) * array->rows * sizeof(JBLOCK);
    if (limit > 0 && total > std::size_t(limit))
        return false;
    try {
        for (const std::unique_ptr<Array>& array : arrays_) {
            if (array->mapping)
                continue;
            const std::size_t rowBytes = std::size_t(array->blocksPerRow) * sizeof(JBLOCK);
            const std::size_t bytes = rowBytes * array->rows;
            HugePageMapping mapping(bytes);
            if (bytes != 0 && mapping.Empty())
                return false;
            std::uint8_t* start = mapping.Data();
            array->rowStarts.resize(array->rows);
            for (JDIMENSION row = 0; row < array->rows; ++row)
                array->rowStarts[row] = reinterpret_cast<JBLOCKROW>(start + rowBytes * row);
            array->mapping = std::move(mapping);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Fresh pages read as zeros, which is what libjpeg would have cleared them to.
JBLOCKARRAY JpegCoefficientArrays::Access(j_common_ptr info, jvirt_barray_ptr handle, JDIMENSION startRow,
                                          JDIMENSION count, boolean)
{
    Array& array = *reinterpret_cast<Array*>(handle);
    if (!array.mapping || startRow > array.rows || count > array.rows - startRow || count > array.maxAccess)
        Fail(info, JERR_BAD_VIRTUAL_ACCESS);
    return array.rowStarts.data() + startRow;
}

} // namespace clipview
