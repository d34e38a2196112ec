// SPDX-License-Identifier: MIT
// A program started by a test: its output goes to files, and it is killed if the test leaves it.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace clipview::systemtest {

// How a process ended: an exit code, or the signal that killed it.
struct ExitStatus {
    bool exited = false;
    int code = -1;
    int signal = 0;
    bool coreDumped = false;
};

std::string Describe(const ExitStatus& status);

// Changes to the environment a child inherits: a value sets the variable, nullopt removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

class ChildProcess {
public:
    // Starts argv[0] (a path) with the given arguments; stdout and stderr go to files named
    // after outputStem with ".out" and ".err" appended.
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputStem,
                 const EnvironmentChanges& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();

    // The status once it ended, or nullopt when it still runs after the limit.
    std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds limit);
    // Reaches the process and whatever it started that is still in its group.
    void Signal(int signal);

    std::string Output() const;
    std::string Errors() const;
    // Whether the output comes to hold the text before the process ends or the limit passes.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    std::filesystem::path outputPath_;
    std::filesystem::path errorPath_;
};

// A folder of its own for one test's files, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

} // namespace clipview::systemtest
