// SPDX-License-Identifier: MIT
// What a running program holds: resident memory, open descriptors, and its X server resources.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>

namespace clipview::systemtest {

struct ProgramResources {
    std::int64_t residentKiB = 0;
    // Open descriptors other than event descriptors.
    int openDescriptors = 0;
    int threads = 0;
    // Counts by resource type name (WINDOW, PIXMAP, GC, ...) over all the program's connections.
    std::map<std::string, std::int64_t> xResources;
    std::int64_t xPixmapBytes = 0;
};

// Reads /proc and asks the X server of $DISPLAY through its X-Resource extension.
ProgramResources MeasureProgram(pid_t pid);

std::string Describe(const ProgramResources& resources);

} // namespace clipview::systemtest
