// SPDX-License-Identifier: MIT
// The plain message box.
#include "Dialogs.h"

#include "MessageBox.h"
#include "TApplication.h"

void ShowMessage(const std::string& text)
{
    Application->ShowMessageBox(text, clipview::qt::MessageIcon::None);
}
