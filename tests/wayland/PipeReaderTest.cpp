// SPDX-License-Identifier: MIT
// Reading an owner's pipe: everything to the end, and the deadlines and the byte limit when the
// owner stalls, trickles or sends too much. The owner is a thread writing into the pipe.
#include "Exception.h"
#include "PipeReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using clipview::transfer::TransferLimits;

std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 7 + i / 251);
    return bytes;
}

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + at, bytes.size() - at);
        if (written <= 0)
            return;
        at += std::size_t(written);
    }
}

// Runs owner with the pipe's write end in a thread, and reads the other end with limits. The
// owner closes its end when it returns, or is told to give up once the read is over.
struct ReadOutcome {
    std::optional<std::vector<std::uint8_t>> bytes;
    bool refused = false;
};

ReadOutcome ReadFromOwner(const std::function<void(int fd, const std::atomic<bool>& over)>& owner, const TransferLimits& limits)
{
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
    } catch (const EClipboardException&) {
        run.refused = true;
    }
    over = true;
    writer.join();
    return run;
}

TEST(PipeReader, ReadsEverythingTheOwnerWrites)
{
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{5} << 20}) {
        const std::vector<std::uint8_t> sent = Pattern(size);
        const ReadOutcome run = ReadFromOwner([&](int fd, const std::atomic<bool>&) { WriteAll(fd, sent); }, {});
        ASSERT_FALSE(run.refused) << size;
        EXPECT_TRUE(run.bytes == sent) << size << " bytes sent, " << run.bytes->size() << " read";
    }
}

TEST(PipeReader, StallsTricklesAndFloodsAreRefused)
{
    const TransferLimits limits{.silence = 200ms, .total = 800ms, .maxBytes = 1 << 20};
    const struct {
        const char* description;
        std::function<void(int, const std::atomic<bool>&)> owner;
    } cases[] = {
        {"silent after half", [](int fd, const std::atomic<bool>& over) {
             WriteAll(fd, Pattern(1000));
             while (!over)
                 std::this_thread::sleep_for(10ms);
         }},
        {"a byte every 50 ms, forever", [](int fd, const std::atomic<bool>& over) {
             while (!over) {
                 WriteAll(fd, {1});
                 std::this_thread::sleep_for(50ms);
             }
         }},
        {"more than the limit", [](int fd, const std::atomic<bool>&) { WriteAll(fd, Pattern((std::size_t{1} << 20) + 1)); }},
    };
    for (const auto& test : cases) {
        const auto start = std::chrono::steady_clock::now();
        const ReadOutcome run = ReadFromOwner(test.owner, limits);
        EXPECT_TRUE(run.refused) << test.description;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << test.description;
    }
}

} // namespace
