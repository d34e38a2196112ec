// SPDX-License-Identifier: MIT
// Reading an owner's pipe: everything to the end, however slowly it comes while it keeps moving,
// and the deadline or the byte limit that ends the read when the owner stalls, trickles or sends
// too much. The owner is a thread writing into the pipe.
#include "Exception.h"
#include "PipeReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using clipview::transfer::TransferLimits;

constexpr std::size_t kMB = std::size_t{1} << 20;

// Deadlines no read here comes near, even under a sanitizer on a loaded machine, for the rows
// that are not about a deadline.
constexpr TransferLimits kPatient{.silence = 20s, .total = 40s, .maxBytes = std::size_t{1} << 30};

std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 7 + i / 251);
    return bytes;
}

// False once the reader has closed its end (EPIPE): the owner has nobody left to write to.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t size)
{
    for (std::size_t at = 0; at < size;) {
        const ssize_t written = write(fd, bytes + at, size - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += std::size_t(written);
    }
    return true;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) { return WriteAll(fd, bytes.data(), bytes.size()); }

using Owner = std::function<void(int fd, const std::atomic<bool>& over)>;

// What a read gave: its bytes, or the innermost message of its failure.
struct ReadOutcome {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string failure;
};

// Runs owner with the pipe's write end in a thread, and reads the other end with limits. The
// owner closes its end when it returns, or is told to give up once the read is over.
ReadOutcome ReadFromOwner(const Owner& owner, const TransferLimits& limits)
{
    // A refused read closes its end while the owner may still be writing; the owner then sees
    // EPIPE instead of the whole test process being killed.
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    std::atomic<bool> over = false;
    std::thread writer([&] {
        owner(ends[1], over);
        close(ends[1]);
    });
    ReadOutcome run;
    try {
        const clipview::transfer::Bytes bytes = clipview::wayland::ReadPipe(ends[0], limits);
        run.bytes = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    } catch (const EClipboardException& failure) {
        run.failure = failure.BaseException().Message();
    }
    over = true;
    writer.join();
    return run;
}

TEST(PipeReader, ReadsEverythingTheOwnerWrites)
{
    const struct {
        const char* description;
        std::size_t size;
        // Written in pieces of this size, with a pause before each.
        std::size_t piece;
        std::chrono::milliseconds pause;
        TransferLimits limits;
    } cases[] = {
        {"nothing", 0, 1, 0ms, kPatient},
        {"one byte", 1, 1, 0ms, kPatient},
        {"64 KB at once", 65536, 65536, 0ms, kPatient},
        {"5 MB at once", 5 * kMB, 5 * kMB, 0ms, kPatient},
        // Each piece restarts the silence deadline: the read goes on for four times it, and a
        // loaded machine would have to stall a piece nine tenths of a second to fail it.
        {"4 KB every 100 ms for four seconds, under a one-second silence limit", 40 * 4096, 4096, 100ms,
         {.silence = 1s, .total = 30s, .maxBytes = kMB}},
        // An owner encodes the whole picture before its first byte, for longer than any silence.
        {"the first byte after 900 ms, under a 300 ms silence limit", 1000, 1000, 900ms,
         {.answer = 20s, .silence = 300ms, .total = 30s, .maxBytes = kMB}},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> sent = Pattern(c.size);
        const ReadOutcome run = ReadFromOwner(
            [&](int fd, const std::atomic<bool>&) {
                for (std::size_t at = 0; at < sent.size(); at += c.piece) {
                    std::this_thread::sleep_for(c.pause);
                    if (!WriteAll(fd, sent.data() + at, std::min(c.piece, sent.size() - at)))
                        return;
                }
            },
            c.limits);
        ASSERT_TRUE(run.bytes.has_value()) << c.description << ": " << run.failure;
        EXPECT_TRUE(run.bytes == sent) << c.description << ": " << c.size << " bytes sent, " << run.bytes->size()
                                       << " read";
    }
}

TEST(PipeReader, StallsTricklesAndFloodsEndByTheirOwnLimit)
{
    const struct {
        const char* description;
        Owner owner;
        // One limit small, the others far off, so the failure names the one that ended the read.
        TransferLimits limits;
        std::string failure;
    } cases[] = {
        {"silent from the start",
         [](int, const std::atomic<bool>& over) {
             while (!over)
                 std::this_thread::sleep_for(10ms);
         },
         {.answer = 200ms, .silence = 30s, .total = 30s, .maxBytes = kMB},
         "the clipboard owner did not answer within 200 ms"},
        {"silent after 1000 bytes",
         [](int fd, const std::atomic<bool>& over) {
             WriteAll(fd, Pattern(1000));
             while (!over)
                 std::this_thread::sleep_for(10ms);
         },
         {.silence = 200ms, .total = 30s, .maxBytes = kMB}, "the clipboard owner sent nothing for 200 ms"},
        {"a byte every 20 ms, forever",
         [](int fd, const std::atomic<bool>& over) {
             while (!over && WriteAll(fd, {1}))
                 std::this_thread::sleep_for(20ms);
         },
         {.silence = 10s, .total = 1s, .maxBytes = kMB}, "the transfer took longer than 1000 ms in all"},
        {"one byte more than the limit",
         [](int fd, const std::atomic<bool>&) { WriteAll(fd, Pattern(kMB + 1)); },
         {.silence = 30s, .total = 30s, .maxBytes = kMB}, "the data is larger than the limit of 1048576 bytes"},
        // Still writing when the reader gives up, so its next write meets the closed end.
        {"a flood that never ends",
         [](int fd, const std::atomic<bool>& over) {
             const std::vector<std::uint8_t> piece = Pattern(65536);
             while (!over && WriteAll(fd, piece)) {
             }
         },
         {.silence = 30s, .total = 30s, .maxBytes = kMB}, "the data is larger than the limit of 1048576 bytes"},
    };
    for (const auto& c : cases) {
        const ReadOutcome run = ReadFromOwner(c.owner, c.limits);
        EXPECT_FALSE(run.bytes.has_value()) << c.description;
        EXPECT_EQ(run.failure, c.failure) << c.description;
    }
}

} // namespace
