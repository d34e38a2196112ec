// SPDX-License-Identifier: MIT
// The screen's colour profile, as a colour manager publishes it.
#pragma once

#include <cstdint>
#include <vector>

namespace clipview::qt {

// The ICC profile a colour manager set for the screen: on X11 the root window's _ICC_PROFILE
// property, read anew at each call, as it may change at any time. Empty where none is set, and
// always on Wayland, which has no such property (the picture code then takes the screen as sRGB).
std::vector<std::uint8_t> ScreenColourProfile();

} // namespace clipview::qt
