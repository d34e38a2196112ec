// SPDX-License-Identifier: MIT
// Our own reading of the Wayland clipboard, on Qt's connection: Qt's own reads a picture
// 4 KB at a time and takes seconds over a photo.
#pragma once

namespace clipview::wayland {
class SelectionOffers;
}

namespace clipview::qt {

// Starts following the selection when Qt runs on Wayland; call as the connection opens, before
// any window can take keyboard focus. Without a clipboard on offer, Qt's reading stays in use.
void StartWaylandSelection();
void StopWaylandSelection();
// The selection follower, or nullptr off Wayland.
wayland::SelectionOffers* WaylandSelection();

} // namespace clipview::qt
