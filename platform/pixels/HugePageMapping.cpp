// SPDX-License-Identifier: MIT
// Anonymous private mappings that ask for huge pages.
#include "HugePageMapping.h"

#include <sys/mman.h>
#include <utility>

namespace clipview {

HugePageMapping::HugePageMapping(std::size_t bytes)
{
    if (bytes == 0)
        return;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    // Only a hint: without huge pages the memory still arrives, with more page faults.
    madvise(memory, bytes, MADV_HUGEPAGE);
    data_ = static_cast<std::uint8_t*>(memory);
    size_ = bytes;
}

HugePageMapping::~HugePageMapping() { Unmap(); }

HugePageMapping::HugePageMapping(HugePageMapping&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

HugePageMapping& HugePageMapping::operator=(HugePageMapping&& other) noexcept
{
    if (this != &other) {
        Unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void HugePageMapping::Unmap()
{
    if (data_ != nullptr)
        munmap(data_, size_);
}

} // namespace clipview
