// SPDX-License-Identifier: MIT
// The logs the harness's programs write, read back while they run.
#pragma once

#include <string>

namespace bench {

// The whole file; empty when it cannot be read.
std::string ReadText(const std::string& path);
// The path, its file emptied: a log the last run left must not answer for this one.
std::string EmptiedFile(const std::string& path);

} // namespace bench
