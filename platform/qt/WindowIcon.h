// SPDX-License-Identifier: MIT
// The windows' icon, from the icon file embedded as MAINICON.
#pragma once

namespace clipview::qt {

// Gives every window of the program the embedded icon, at each size the file holds. Without
// the resource, or with a damaged one, windows keep the desktop's default icon.
void SetWindowIconFromResource();

// The same, once the program's first window has painted: converting and handing over the
// icon's images takes several milliseconds, which the first frame need not wait for.
void SetWindowIconAfterFirstPaint();

} // namespace clipview::qt
