// SPDX-License-Identifier: MIT
// Where a watcher looks for a picture on the window: the middle of its probe block, once the
// placement rule has fitted the picture into the 700 x 497 client area.
#pragma once

namespace bench {

inline constexpr int kClientWidth = 700, kClientHeight = 497;

struct ClientPoint {
    int x = 0;
    int y = 0;
};

// A point of the client area; a panorama's or a tall page's block is thin, and only its middle
// shows its colour at every shape.
ClientPoint ProbePoint(int pictureWidth, int pictureHeight);

} // namespace bench
