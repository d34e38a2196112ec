// SPDX-License-Identifier: MIT
// Reads what a clipboard owner writes into a pipe, to its end, under the same deadlines and
// byte limit as an X11 transfer.
#pragma once

#include "Bytes.h"
#include "TransferLimits.h"

namespace clipview::wayland {

// Takes the read end and closes it. Throws EClipboardException when the writer is silent past
// the silence deadline, the whole read passes the total one, or the bytes pass the limit.
transfer::Bytes ReadPipe(int fd, const transfer::TransferLimits& limits = {});

} // namespace clipview::wayland
