// SPDX-License-Identifier: MIT
// The two deadlines of one read: silence since the last sign of life, and the read as a whole.
#include "TransferClock.h"

#include "Exception.h"

#include <algorithm>
#include <string>

namespace clipview::transfer {

TransferClock::TransferClock(const TransferLimits& limits)
    : limits_(limits), start_(Clock::now()), lastActivity_(start_)
{
}

void TransferClock::Touch() { lastActivity_ = Clock::now(); }

TransferClock::Clock::time_point TransferClock::Deadline() const
{
    return std::min(lastActivity_ + limits_.silence, start_ + limits_.total);
}

bool TransferClock::Expired() const { return Clock::now() >= Deadline(); }

int TransferClock::RemainingMs() const
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(Deadline() - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void TransferClock::ThrowIfExpired() const
{
    auto now = Clock::now();
    if (now >= start_ + limits_.total)
        throw EClipboardException("the transfer took longer than " +
                                  std::to_string(limits_.total.count()) + " ms in all");
    if (now >= lastActivity_ + limits_.silence)
        throw EClipboardException("the clipboard owner sent nothing for " +
                                  std::to_string(limits_.silence.count()) + " ms");
}

} // namespace clipview::transfer
