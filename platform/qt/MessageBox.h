// SPDX-License-Identifier: MIT
// The modal message box both kinds of report use.
#pragma once

#include <string>

namespace clipview::qt {

class ControlWindow;

enum class MessageIcon { None, Critical };

// Owned by the active window, which is active again once the box is dismissed. On Wayland, Qt
// learns of activation a little after the compositor grants it, so without an active window the
// box belongs to mainWindow when that is visible.
void ShowMessageBox(MessageIcon icon, const std::string& caption, const std::string& text,
                    const ControlWindow* mainWindow);

} // namespace clipview::qt
