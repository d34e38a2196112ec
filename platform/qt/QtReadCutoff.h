// SPDX-License-Identifier: MIT
// Qt reads a Wayland offer through a pipe of its own, 4 KB at a time, until the owner closes it:
// it gives up after a second of silence, but never on time or size. While Qt reads, a cutoff
// watches both limits and, past either, puts /dev/null in place of Qt's end of the pipe, so Qt
// sees the data end there and the read is refused here.
#pragma once

#include "TransferLimits.h"

namespace clipview::qt {

class QtReadCutoff {
public:
    // Starts watching: only pipes opened after this point are Qt's to cut.
    explicit QtReadCutoff(const transfer::TransferLimits& limits);
    ~QtReadCutoff();
    QtReadCutoff(const QtReadCutoff&) = delete;
    QtReadCutoff& operator=(const QtReadCutoff&) = delete;

    // Throws EClipboardException naming the limit the read passed, if it was cut off.
    void ThrowIfCut() const;
};

} // namespace clipview::qt
