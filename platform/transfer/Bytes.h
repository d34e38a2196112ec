// SPDX-License-Identifier: MIT
// The bytes of one clipboard read, kept in address space reserved up front for the most the read
// may take, so the data grows in place and is never copied to make room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace clipview::transfer {

class Bytes {
public:
    // Empty, with no room at all.
    Bytes() = default;
    // Reserves address space for limit bytes. Memory is committed only as room is asked for,
    // and pages are touched only as bytes are written. Throws EOutOfMemory when the address
    // space cannot be had.
    explicit Bytes(std::size_t limit);
    ~Bytes();
    Bytes(Bytes&& other) noexcept;
    Bytes& operator=(Bytes&& other) noexcept;

    // A buffer holding exactly these bytes.
    static Bytes CopyOf(std::span<const std::uint8_t> bytes);

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t* begin() { return data_; }
    std::uint8_t* end() { return data_ + size_; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }

    // Makes room for total bytes in all. Throws EClipboardException when total is over the limit,
    // EOutOfMemory when the memory cannot be had.
    void Reserve(std::uint64_t total);
    // Throws EClipboardException, keeping what it holds, when the bytes would pass the limit.
    void Append(std::span<const std::uint8_t> bytes);
    // Gives back the memory past the data, for bytes that are kept: the huge page the last of
    // them landed in is otherwise held whole. More can still be appended.
    void ReleaseSpare();

private:
    void Release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t limit_ = 0;
    // Read-write from data_ on; the rest of the reservation stays inaccessible.
    std::size_t committed_ = 0;
    std::size_t reserved_ = 0;
};

} // namespace clipview::transfer
