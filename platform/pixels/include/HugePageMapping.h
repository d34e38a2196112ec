// SPDX-License-Identifier: MIT
// Memory mapped on its own, for blocks of tens or hundreds of megabytes: the kernel hands out
// zeroed pages as they are first touched, huge pages where it can, which make that first touch
// several times cheaper, and takes them all back the moment the mapping is dropped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clipview {

class HugePageMapping {
public:
    HugePageMapping() = default;
    // bytes of fresh read-write memory, reading as zeros. Empty when bytes is zero, or when the
    // kernel refuses the mapping, errno then saying why.
    explicit HugePageMapping(std::size_t bytes);
    ~HugePageMapping();
    HugePageMapping(HugePageMapping&& other) noexcept;
    HugePageMapping& operator=(HugePageMapping&& other) noexcept;

    bool Empty() const { return data_ == nullptr; }
    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void Unmap();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace clipview
