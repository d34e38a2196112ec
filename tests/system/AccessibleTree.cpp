// SPDX-License-Identifier: MIT
// Runs the AT-SPI reader and parses its lines: depth, role, name, description, states and the
// rectangle on the screen, tab-separated.
#include "AccessibleTree.h"

#include "SystemHarness.h"

#include <sstream>
#include <thread>

namespace clipview::systemtest {
namespace {

QRect ParseExtents(const std::string& text)
{
    int x = 0, y = 0, width = 0, height = 0;
    char comma = 0;
    std::istringstream numbers(text);
    if (!(numbers >> x >> comma >> y >> comma >> width >> comma >> height))
        return {};
    return {x, y, width, height};
}

} // namespace

AccessibleObjects AccessibleTree(pid_t program, std::string& errors)
{
    const CommandResult read = RunCommand({CLIPVIEW_ACCESSIBLE_TREE, std::to_string(program)});
    errors = read.errors;
    AccessibleObjects tree;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) {
        AccessibleObject object;
        std::istringstream fields(line);
        std::string depth, extents;
        std::getline(fields, depth, '\t');
        std::getline(fields, object.role, '\t');
        std::getline(fields, object.name, '\t');
        std::getline(fields, object.description, '\t');
        std::getline(fields, object.states, '\t');
        std::getline(fields, extents, '\t');
        object.depth = std::stoi(depth);
        object.extents = ParseExtents(extents);
        tree.push_back(object);
    }
    return tree;
}

AccessibleObjects WaitForAccessibleWindow(pid_t program, const std::string& role, const std::string& name,
                                          std::chrono::seconds limit)
{
    // The window reaches the accessibility bus a little after the X server maps it.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        std::string errors;
        const AccessibleObjects tree = AccessibleTree(program, errors);
        for (auto top = tree.begin(); top != tree.end(); ++top) {
            if (top->depth != 1 || top->role != role || top->name != name)
                continue;
            auto end = top + 1;
            while (end != tree.end() && end->depth > top->depth)
                ++end;
            return AccessibleObjects(top, end);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

AccessibleObjects WithRole(const AccessibleObjects& tree, const std::string& role)
{
    AccessibleObjects found;
    for (const AccessibleObject& object : tree)
        if (object.role == role)
            found.push_back(object);
    return found;
}

bool Showing(const AccessibleObject& object)
{
    std::istringstream states(object.states);
    for (std::string state; std::getline(states, state, ',');)
        if (state == "showing")
            return true;
    return false;
}

testing::AssertionResult HasObject(const AccessibleObjects& tree, const std::string& role, const std::string& name,
                                   const std::string& description)
{
    std::ostringstream seen;
    for (const AccessibleObject& object : tree) {
        if (object.role == role && object.name == name && (description == "*" || object.description == description))
            return testing::AssertionSuccess();
        seen << "\n  " << std::string(std::size_t(object.depth) * 2, ' ') << object.role << " '" << object.name
             << "' '" << object.description << "'";
    }
    return testing::AssertionFailure() << "no " << role << " '" << name << "' described '" << description
                                       << "' in:" << seen.str();
}

} // namespace clipview::systemtest
