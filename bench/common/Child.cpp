// SPDX-License-Identifier: MIT
#include "Child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

// Runs one child process and follows it through pid_, where 0 means there is no child left to wait
// for. Running, Succeeded and Stop each collect the ended process and then clear pid_, so a
// recycled process number is never signalled or waited for.
extern char** environ;

namespace bench {

Child::Child(const std::vector<std::string>& argv, const std::string& logPath, const std::string& inputPath)
{
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawnp finds the end of the list by this null pointer. The other entries point into
    // argv's strings, which outlive the call.
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!inputPath.empty())
        posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // Has to follow the opening of descriptor 1, so that errors land in the same log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int failure = posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(),
                                     environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        throw std::runtime_error("cannot start " + argv[0]);
}

Child::~Child()
{
    Stop();
}

bool Child::Running()
{
    if (pid_ == 0)
        return false;
    int status = 0;
    // Returns 0 while the child runs. Once it has ended, this call uses up its exit status, so a
    // later Succeeded returns false.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return false;
    }
    return true;
}

MemoryUse Child::Memory() const
{
    MemoryUse use;
    // With pid_ at 0 no such file exists and both figures stay 0.
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    double kilobytes = 0;
    std::string unit;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kilobytes >> unit)
            use.rssMb = kilobytes / 1024;
        else if (key == "VmHWM:" && status >> kilobytes >> unit)
            use.hwmMb = kilobytes / 1024;
    }
    return use;
}

bool Child::Succeeded()
{
    int status = 0;
    const bool ended = pid_ != 0 && waitpid(pid_, &status, 0) == pid_;
    pid_ = 0;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Child::Stop()
{
    if (!Running())
        return;
    kill(pid_, SIGTERM);
    // 200 waits of 10 ms make the two seconds of grace.
    for (int waited = 0; waited < 200 && Running(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
}

} // namespace bench
