// SPDX-License-Identifier: MIT
// Pipe reading in large chunks: an image is tens of megabytes, and each wake-up costs a poll.
#include "PipeReader.h"

#include "Exception.h"
#include "TransferClock.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace clipview::wayland {

namespace {

// The most one read takes.
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
};

[[noreturn]] void Fail(const char* what)
{
    throw EClipboardException(std::string(what) + ": " + std::strerror(errno));
}

} // namespace

transfer::Bytes ReadPipe(int fd, const transfer::TransferLimits& limits, transfer::InputWait& wait)
{
    const FdCloser closer{fd};
    transfer::Bytes bytes(limits.maxBytes);
    transfer::TransferClock clock(limits);
    // The owner may encode the whole picture before it writes a byte.
    clock.ExpectAnswer();
    std::vector<std::uint8_t> chunk(kReadChunk);
    for (;;) {
        clock.ThrowIfExpired();
        if (!wait.Readable(fd, clock.RemainingMs()))
            continue;
        const ssize_t count = read(fd, chunk.data(), chunk.size());
        if (count < 0 && errno != EINTR && errno != EAGAIN)
            Fail("reading from the owner");
        if (count == 0)
            return bytes;
        if (count > 0) {
            clock.Touch();
            bytes.Append({chunk.data(), std::size_t(count)});
        }
    }
}

} // namespace clipview::wayland
