// SPDX-License-Identifier: MIT
// Data embedded in the executable, by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clipview::qt {

std::optional<std::string> ReadResource(std::string_view name);

} // namespace clipview::qt
