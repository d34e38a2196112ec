// SPDX-License-Identifier: MIT
// The window of a picture area: draws the pixels it is given into the rectangle it is given.
#pragma once

#include "ControlWindow.h"
#include "Placement.h"

#include <functional>

namespace clipview {
class HeldPicture;
}

namespace clipview::qt {

// A picture and where it goes in the area; no pixels, nothing drawn.
struct PlacedPicture {
    HeldPicture* picture = nullptr;
    PlacementRect place;
};

class ImageWindow : public ControlWindow {
public:
    // Asks for the picture at every paint, so it is placed in the area's current size.
    explicit ImageWindow(std::function<PlacedPicture()> picture);

    // A new picture: its first view is scaled and the area repaints; the picture's copy for a
    // live resize follows that first frame.
    void PictureChanged();
    void Repaint();
};

} // namespace clipview::qt
