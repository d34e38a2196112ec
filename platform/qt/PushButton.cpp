// SPDX-License-Identifier: MIT
// The window of a push button.
#include "PushButton.h"

#include "../TButton.h"
#include "WindowSystem.h"

#include <QKeyEvent>

namespace clipview::qt {

PushButton::PushButton(TButton& button)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [&button] { Dispatch([&button] { button.Click(); }); });
}

// Enter presses the focused button, as Space does.
void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace clipview::qt
