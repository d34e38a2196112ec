// SPDX-License-Identifier: MIT
// Reads what a clipboard owner writes into a pipe, to its end, under the same deadlines and
// byte limit as an X11 transfer.
#pragma once

#include "Bytes.h"
#include "InputWait.h"
#include "TransferLimits.h"

namespace clipview::wayland {

// Takes the read end and closes it; every wait for the writer goes through wait. Throws
// EClipboardException when the writer's first byte does not come by the answer deadline, it
// falls silent past the silence deadline, the read passes the total one, or the bytes the limit.
transfer::Bytes ReadPipe(int fd, const transfer::TransferLimits& limits = {},
                         transfer::InputWait& wait = transfer::PollWait());

} // namespace clipview::wayland
