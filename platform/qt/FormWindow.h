// SPDX-License-Identifier: MIT
// The top-level window of a form.
#pragma once

#include "ControlWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace clipview::qt {

// What the window manager's frame offers.
struct WindowFrame {
    bool closeButton = true;
    bool minimizeButton = true;
    bool maximizeButton = true;
    bool fixedSize = false;
};

// Where the window first appears.
enum class WindowPlacement { AsGiven, ByWindowManager };

class FormWindow : public ControlWindow {
public:
    // Opens the window system if need be; onClose runs once the window has closed.
    explicit FormWindow(std::function<void()> onClose);

    void SetTitle(const std::string& title);
    void SetFrame(const WindowFrame& frame);
    // Shows and activates the window.
    void Show(WindowPlacement placement);
    void Close();

    // Tab walks the windows in this order; the first takes the focus.
    static void ChainFocus(const std::vector<ControlWindow*>& windows);
};

} // namespace clipview::qt
