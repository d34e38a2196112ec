// SPDX-License-Identifier: MIT
// The modal message box of both reports.
#include "MessageBox.h"

#include "../TApplication.h"
#include "../TForm.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QPointer>

namespace clipview::qt {

void ShowMessageBox(QMessageBox::Icon icon, const std::string& text)
{
    OpenWindowSystem();
    QPointer<QWidget> active = QApplication::activeWindow();
    // On Wayland, Qt learns of activation a little after the compositor grants it; a click in
    // that moment must still give a box that belongs to the main window.
    if (active == nullptr && Application->MainForm() != nullptr && Application->MainForm()->Widget()->isVisible())
        active = Application->MainForm()->Widget();
    QMessageBox box(icon, QString::fromStdString(Application->Title()), QString::fromStdString(text),
                    QMessageBox::Ok, active);
    box.exec();
    if (active != nullptr)
        active->activateWindow();
}

} // namespace clipview::qt
