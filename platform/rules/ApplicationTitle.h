// SPDX-License-Identifier: MIT
// The application title: the executable's file name, cut at its first dot, the rest lowered.
#pragma once

#include <string>
#include <string_view>

namespace clipview {

// "/opt/x/ABC.DEF.EXE" gives "Abc": the first character is kept as it is, every later one is
// lowered with Unicode rules. The path is UTF-8.
std::string ApplicationTitleFromPath(std::string_view executablePath);

// The title of the running program, from the real path of its executable.
std::string RunningApplicationTitle();

} // namespace clipview
