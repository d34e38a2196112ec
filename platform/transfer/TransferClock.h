// SPDX-License-Identifier: MIT
// The deadlines of one read: the owner's answer, silence since the last sign of life, and the
// transfer as a whole.
#pragma once

#include "TransferLimits.h"

#include <chrono>

namespace clipview::transfer {

// Milliseconds from now until moment, rounded up so a wait never ends just short of it; 0 once
// it has passed.
int MillisecondsUntil(std::chrono::steady_clock::time_point moment);

class TransferClock {
public:
    explicit TransferClock(const TransferLimits& limits);

    // A request went to the owner: until its answer, the answer deadline holds.
    void ExpectAnswer();
    // The peer showed life: the silence deadline starts again. The first answer of the owner
    // also starts the transfer's total.
    void Touch();
    bool Expired() const;
    // Milliseconds until the nearer deadline, rounded up so a wait never ends just short of it.
    int RemainingMs() const;
    // Throws EClipboardException naming the deadline that passed, if one did.
    void ThrowIfExpired() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point Deadline() const;

    TransferLimits limits_;
    Clock::time_point start_;
    Clock::time_point lastActivity_;
    bool awaitingAnswer_ = false;
    bool answered_ = false;
};

} // namespace clipview::transfer
