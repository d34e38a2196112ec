// SPDX-License-Identifier: MIT
// The deadlines of one read: the owner's answer, silence since the last sign of life, and the
// transfer as a whole.
#include "TransferClock.h"

#include "Exception.h"

#include <algorithm>
#include <string>
#include <utility>

namespace clipview::transfer {

TransferClock::TransferClock(const TransferLimits& limits)
    : limits_(limits), start_(Clock::now()), lastActivity_(start_)
{
}

void TransferClock::ExpectAnswer()
{
    lastActivity_ = Clock::now();
    awaitingAnswer_ = true;
}

void TransferClock::Touch()
{
    lastActivity_ = Clock::now();
    if (!std::exchange(awaitingAnswer_, false) || std::exchange(answered_, true))
        return;
    // The time the owner took to encode is not the transfer's.
    start_ = lastActivity_;
}

TransferClock::Clock::time_point TransferClock::Deadline() const
{
    if (awaitingAnswer_)
        return lastActivity_ + limits_.answer;
    return std::min(lastActivity_ + limits_.silence, start_ + limits_.total);
}

bool TransferClock::Expired() const { return Clock::now() >= Deadline(); }

int MillisecondsUntil(std::chrono::steady_clock::time_point moment)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(moment - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

int TransferClock::RemainingMs() const
{
    return MillisecondsUntil(Deadline());
}

void TransferClock::ThrowIfExpired() const
{
    const auto now = Clock::now();
    if (awaitingAnswer_) {
        if (now >= lastActivity_ + limits_.answer)
            throw EClipboardException("the clipboard owner did not answer within " +
                                      std::to_string(limits_.answer.count()) + " ms");
        return;
    }
    if (now >= start_ + limits_.total)
        throw EClipboardException("the transfer took longer than " +
                                  std::to_string(limits_.total.count()) + " ms in all");
    if (now >= lastActivity_ + limits_.silence)
        throw EClipboardException("the clipboard owner sent nothing for " +
                                  std::to_string(limits_.silence.count()) + " ms");
}

} // namespace clipview::transfer
