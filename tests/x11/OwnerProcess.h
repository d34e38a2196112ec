// SPDX-License-Identifier: MIT
// A clipboard owner running in a process of its own, killed when the test is done with it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

enum class ReadySignal { None, PrintsReady };

class OwnerProcess {
public:
    // Starts the command. With PrintsReady, returns once it has printed "ready" and throws
    // std::runtime_error when it does not within 5 s.
    OwnerProcess(const std::vector<std::string>& command, ReadySignal ready);
    ~OwnerProcess();
    OwnerProcess(const OwnerProcess&) = delete;
    OwnerProcess& operator=(const OwnerProcess&) = delete;

private:
    void AwaitReady();
    void Stop();

    pid_t pid_ = -1;
    int output_ = -1;
};
