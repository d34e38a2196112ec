// SPDX-License-Identifier: MIT
// A large block of memory asked for in huge pages: on these machines the first touch of fresh
// small pages costs about 3 ms a megabyte, huge pages a tenth of that. Contents start as zero.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

class HugeBlock {
public:
    HugeBlock() = default;
    explicit HugeBlock(std::size_t size); // throws std::bad_alloc
    ~HugeBlock();
    HugeBlock(HugeBlock&& other) noexcept;
    HugeBlock& operator=(HugeBlock&& other) noexcept;

    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

} // namespace bench
