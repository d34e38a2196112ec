// SPDX-License-Identifier: MIT
// The top-level window of a form.
#include "FormWindow.h"

#include "Accessible.h"
#include "WindowSystem.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QWidget>

#include <utility>

namespace clipview::qt {
namespace {

class FormWidget : public QWidget, public Accessible {
public:
    explicit FormWidget(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

    // A frame, named by its title, where Qt would see a plain widget.
    QAccessibleInterface* NewAccessibleInterface() override { return new QAccessibleWidget(this, QAccessible::Window); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        RunAndCatch(onClose_);
    }

private:
    std::function<void()> onClose_;
};

QWidget* NewFormWidget(std::function<void()> onClose)
{
    OpenWindowSystem();
    return new FormWidget(std::move(onClose));
}

} // namespace

FormWindow::FormWindow(std::function<void()> onClose) : ControlWindow(NewFormWidget(std::move(onClose))) {}

void FormWindow::SetTitle(const std::string& title)
{
    Widget()->setWindowTitle(QString::fromStdString(title));
}

void FormWindow::SetFrame(const WindowFrame& frame)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame.closeButton)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (frame.minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (frame.maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    Widget()->setWindowFlags(flags);
    if (frame.fixedSize)
        Widget()->setFixedSize(Widget()->size());
}

void FormWindow::Show(WindowPlacement placement)
{
    // Without the flag no position hint reaches the window manager, which then places the
    // window by its own rules.
    Widget()->setAttribute(Qt::WA_Moved, placement == WindowPlacement::AsGiven);
    Widget()->show();
    Widget()->activateWindow();
}

void FormWindow::Close()
{
    Widget()->close();
}

void FormWindow::ChainFocus(const std::vector<ControlWindow*>& windows)
{
    for (std::size_t i = 1; i < windows.size(); ++i)
        QWidget::setTabOrder(windows[i - 1]->Widget(), windows[i]->Widget());
    if (!windows.empty())
        windows.front()->Widget()->setFocus();
}

} // namespace clipview::qt
