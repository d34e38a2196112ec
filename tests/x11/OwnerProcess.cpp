// SPDX-License-Identifier: MIT
// A clipboard owner running in a process of its own, killed when the test is done with it.
#include "OwnerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

OwnerProcess::OwnerProcess(const std::vector<std::string>& command, ReadySignal ready)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (ready != ReadySignal::PrintsReady)
        return;
    try {
        AwaitReady();
    } catch (const std::runtime_error&) {
        Stop();
        throw;
    }
}

OwnerProcess::~OwnerProcess() { Stop(); }

void OwnerProcess::Stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(output_);
}

void OwnerProcess::AwaitReady()
{
    std::string seen;
    pollfd output{output_, POLLIN, 0};
    while (seen.find("ready\n") == std::string::npos) {
        char buffer[64];
        // Only an owner that is broken takes this long; a sanitized one on a busy machine may
        // take several seconds to start.
        ssize_t count = poll(&output, 1, 30'000) == 1 ? read(output_, buffer, sizeof buffer) : 0;
        if (count <= 0)
            throw std::runtime_error("the owner did not get ready: " + seen);
        seen.append(buffer, count);
    }
}
