// SPDX-License-Identifier: MIT
// The window of a push button: a click, or Space or Enter while it has the focus, runs onClick.
#pragma once

#include "ControlWindow.h"

#include <functional>
#include <string>

namespace clipview::qt {

class ButtonWindow : public ControlWindow {
public:
    explicit ButtonWindow(std::function<void()> onClick);

    void SetText(const std::string& text);
};

} // namespace clipview::qt
