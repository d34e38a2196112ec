// SPDX-License-Identifier: MIT
// The picture area: draws its picture scaled into the rectangle the placement rule gives.
#pragma once

#include "TControl.h"
#include "TPicture.h"

namespace clipview::qt {
class ImageWindow;
}

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }

    // With Stretch the picture fills the area, and with Proportional too it keeps its
    // proportions at the top-left corner; without Stretch it is drawn at its own size.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Proportional() const { return proportional_; }
    void SetProportional(bool value);

private:
    clipview::qt::ImageWindow& View() const;

    TPicture picture_;
    bool stretch_ = false;
    bool proportional_ = false;
};
