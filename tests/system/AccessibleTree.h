// SPDX-License-Identifier: MIT
// What a screen reader sees of a running program, read through AT-SPI by tests/tools/accessible-tree.
#pragma once

#include <QRect>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace clipview::systemtest {

struct AccessibleObject {
    int depth = 0;
    std::string role, name, description, states;
    QRect extents; // on the screen; empty for an object with no place there
};

using AccessibleObjects = std::vector<AccessibleObject>;

// The program's objects, parents before their children; empty, with the reader's complaint in
// errors, when the program shows nothing on the accessibility bus.
AccessibleObjects AccessibleTree(pid_t program, std::string& errors);

// The top-level object of this role and name with everything beneath it, once the program shows
// it on the accessibility bus; empty when it does not within the limit.
AccessibleObjects WaitForAccessibleWindow(pid_t program, const std::string& role, const std::string& name,
                                          std::chrono::seconds limit = std::chrono::seconds(10));

AccessibleObjects WithRole(const AccessibleObjects& tree, const std::string& role);
// Drawn on the screen now, not merely present.
bool Showing(const AccessibleObject& object);

// An object of this role and name, with this description ("*" for any); the failure lists the
// whole tree.
testing::AssertionResult HasObject(const AccessibleObjects& tree, const std::string& role, const std::string& name,
                                   const std::string& description = "*");

} // namespace clipview::systemtest
