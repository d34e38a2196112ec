// SPDX-License-Identifier: MIT
#include "HugeBlock.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace bench {

// Maps more memory than asked for, trims the front to a 2 MB boundary and requests huge pages for
// the rest. data_ and mapped_ always describe the mapping to release, while size_ keeps the
// caller's figure.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

HugeBlock::HugeBlock(std::size_t size) : size_(size)
{
    // For 3 MB this maps 4 + 2 = 6 MB; trimming takes less than 2, so the rounded size still fits.
    mapped_ = (size + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
    void* mapping = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    // The huge pages must start on a 2 MB boundary; the slack before it is given back.
    auto start = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned != start)
        munmap(mapping, aligned - start);
    mapped_ -= aligned - start;
    data_ = reinterpret_cast<std::uint8_t*>(aligned);
    // Only a hint: if refused, the block works with ordinary pages.
    madvise(data_, mapped_, MADV_HUGEPAGE);
}

HugeBlock::~HugeBlock()
{
    if (data_ != nullptr)
        munmap(data_, mapped_);
}

HugeBlock::HugeBlock(HugeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0))
{
}

HugeBlock& HugeBlock::operator=(HugeBlock&& other) noexcept
{
    // The old mapping passes to other, whose destructor releases it.
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
    return *this;
}

} // namespace bench
