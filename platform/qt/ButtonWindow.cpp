// SPDX-License-Identifier: MIT
// The window of a push button.
#include "ButtonWindow.h"

#include "ClipboardWait.h"
#include "WindowSystem.h"

#include <QKeyEvent>
#include <QPushButton>

#include <utility>

namespace clipview::qt {
namespace {

class PushButton : public QPushButton {
public:
    explicit PushButton(std::function<void()> onClick)
    {
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QPushButton::clicked, this, [onClick = std::move(onClick)] {
            if (!InputHeldBack())
                RunAndCatch(onClick);
        });
    }

protected:
    // Enter presses the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

ButtonWindow::ButtonWindow(std::function<void()> onClick) : ControlWindow(new PushButton(std::move(onClick))) {}

void ButtonWindow::SetText(const std::string& text)
{
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(text));
}

} // namespace clipview::qt
