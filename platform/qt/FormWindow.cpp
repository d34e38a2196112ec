// SPDX-License-Identifier: MIT
// The top-level window of a form.
#include "FormWindow.h"

#include "../TForm.h"
#include "WindowSystem.h"

#include <QCloseEvent>

namespace clipview::qt {

void FormWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (form_.QuitsApplicationOnClose())
        QuitEventLoop();
}

} // namespace clipview::qt
