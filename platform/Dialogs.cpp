// SPDX-License-Identifier: MIT
// The plain message box.
#include "Dialogs.h"

#include "qt/MessageBox.h"

void ShowMessage(const std::string& text)
{
    clipview::qt::ShowMessageBox(QMessageBox::NoIcon, text);
}
