// SPDX-License-Identifier: MIT
// A program the watcher starts and stops: its output goes to a log file, its memory is read
// from /proc.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct MemoryUse {
    double rssMb = 0; // VmRSS: resident now
    double hwmMb = 0; // VmHWM: the most ever resident
};

class Child {
public:
    // Starts argv[0] (looked up on PATH) with its output appended to logPath, reading inputPath
    // when one is given.
    Child(const std::vector<std::string>& argv, const std::string& logPath, const std::string& inputPath = {});
    ~Child(); // stops it if still running
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    int Pid() const { return pid_; }
    bool Running();
    MemoryUse Memory() const;
    // Waits for its end: whether it exited with status 0.
    bool Succeeded();
    // SIGTERM, then SIGKILL when it lingers past two seconds; waits for its end.
    void Stop();

private:
    int pid_ = 0;
};

} // namespace bench
