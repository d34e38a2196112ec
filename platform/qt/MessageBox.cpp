// SPDX-License-Identifier: MIT
// The modal message box of both reports.
#include "MessageBox.h"

#include "ControlWindow.h"
#include "ModalMark.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace clipview::qt {

void ShowMessageBox(MessageIcon icon, const std::string& caption, const std::string& text,
                    const ControlWindow* mainWindow)
{
    OpenWindowSystem();
    QPointer<QWidget> active = QApplication::activeWindow();
    if (active == nullptr && mainWindow != nullptr && mainWindow->Widget()->isVisible())
        active = mainWindow->Widget();
    QMessageBox box(icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok, active);
    // Shown here rather than by exec, so the compositor learns it is a dialog before it places it.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    const ModalMark modal(box.windowHandle());
    box.exec();
    if (active != nullptr)
        active->activateWindow();
}

} // namespace clipview::qt
