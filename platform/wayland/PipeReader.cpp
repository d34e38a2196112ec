// SPDX-License-Identifier: MIT
// Pipe reading in large chunks: an image is tens of megabytes, and each wake-up costs a poll.
#include "PipeReader.h"

#include "Exception.h"
#include "TransferClock.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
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

transfer::Bytes ReadPipe(int fd, const transfer::TransferLimits& limits)
{
    const FdCloser closer{fd};
    transfer::Bytes bytes(limits.maxBytes);
    transfer::TransferClock clock(limits);
    std::vector<std::uint8_t> chunk(kReadChunk);
    pollfd readable{fd, POLLIN, 0};
    for (;;) {
        clock.ThrowIfExpired();
        const int ready = poll(&readable, 1, clock.RemainingMs());
        if (ready < 0 && errno != EINTR)
            Fail("waiting for the owner");
        if (ready <= 0)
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
