// SPDX-License-Identifier: MIT
// The modal message box both kinds of report use.
#pragma once

#include <QMessageBox>

#include <string>

namespace clipview::qt {

// Captioned with the application title, owned by the active window, which is active again once
// the box is dismissed.
void ShowMessageBox(QMessageBox::Icon icon, const std::string& text);

} // namespace clipview::qt
