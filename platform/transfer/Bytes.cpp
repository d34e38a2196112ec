// SPDX-License-Identifier: MIT
// The bytes of one clipboard read, kept in address space reserved up front for the most the read
// may take, so the data grows in place and is never copied to make room.
#include "Bytes.h"

#include "Exception.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace clipview::transfer {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t count, std::size_t step) { return (count + step - 1) / step * step; }

std::size_t PageSize()
{
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

EOutOfMemory NoMemory(const char* what, std::size_t count)
{
    return EOutOfMemory(std::string("cannot ") + what + " memory for " +
                               std::to_string(count) + " bytes: " + std::strerror(errno));
}

} // namespace

Bytes::Bytes(std::size_t limit) : limit_(limit)
{
    if (limit == 0)
        return;
    if (limit > SIZE_MAX / 2) {
        errno = ENOMEM;
        throw NoMemory("reserve", limit);
    }
    reserved_ = RoundUp(limit, kHugePage);
    // One huge page more than needed, so the start can move to a huge page boundary; the kernel
    // backs only aligned huge pages with huge pages.
    void* raw = mmap(nullptr, reserved_ + kHugePage, PROT_NONE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        throw NoMemory("reserve", limit);
    auto* start = static_cast<std::uint8_t*>(raw);
    data_ = start + (RoundUp(reinterpret_cast<std::uintptr_t>(raw), kHugePage) -
                     reinterpret_cast<std::uintptr_t>(raw));
    if (data_ != start)
        munmap(start, static_cast<std::size_t>(data_ - start));
    munmap(data_ + reserved_, kHugePage - static_cast<std::size_t>(data_ - start));
    // Only a hint: without huge pages the bytes still arrive, with more page faults.
    madvise(data_, reserved_, MADV_HUGEPAGE);
}

Bytes::~Bytes() { Release(); }

Bytes::Bytes(Bytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      limit_(std::exchange(other.limit_, 0)), committed_(std::exchange(other.committed_, 0)),
      reserved_(std::exchange(other.reserved_, 0))
{
}

Bytes& Bytes::operator=(Bytes&& other) noexcept
{
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        limit_ = std::exchange(other.limit_, 0);
        committed_ = std::exchange(other.committed_, 0);
        reserved_ = std::exchange(other.reserved_, 0);
    }
    return *this;
}

Bytes Bytes::CopyOf(std::span<const std::uint8_t> bytes)
{
    Bytes copy(bytes.size());
    copy.Append(bytes);
    return copy;
}

void Bytes::Reserve(std::uint64_t total)
{
    if (total > limit_)
        throw EClipboardException("the data is larger than the limit of " +
                                  std::to_string(limit_) + " bytes");
    if (total <= committed_)
        return;
    // Small data stays on small pages. Past one huge page the room at least doubles, in whole
    // huge pages, so growth costs few calls and each huge page can be backed by one.
    std::size_t target = total < kHugePage
                             ? RoundUp(total, PageSize())
                             : std::min(reserved_, RoundUp(std::max<std::size_t>(
                                                               total, committed_ * 2),
                                                           kHugePage));
    if (mprotect(data_ + committed_, target - committed_, PROT_READ | PROT_WRITE) != 0)
        throw NoMemory("commit", target);
    committed_ = target;
}

void Bytes::Append(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    Reserve(std::uint64_t{size_} + bytes.size());
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void Bytes::ReleaseSpare()
{
    const std::size_t used = RoundUp(size_, PageSize());
    if (used < committed_)
        madvise(data_ + used, committed_ - used, MADV_DONTNEED);
}

void Bytes::Release()
{
    if (data_ != nullptr)
        munmap(data_, reserved_);
}

} // namespace clipview::transfer
