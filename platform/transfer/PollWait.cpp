// SPDX-License-Identifier: MIT
// The plain poll, for a reader that has no message loop to keep alive.
#include "InputWait.h"

#include "Exception.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>

namespace clipview::transfer {
namespace {

class Poll : public InputWait {
public:
    bool Readable(int fd, int timeoutMs) override
    {
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, timeoutMs);
        if (ready < 0 && errno != EINTR)
            throw EClipboardException(std::string("waiting for the clipboard owner failed: ") +
                                      std::strerror(errno));
        return ready > 0;
    }
};

} // namespace

InputWait& PollWait()
{
    static Poll wait;
    return wait;
}

} // namespace clipview::transfer
