#include "MessageBox.h"

#include "../TApplication.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QPointer>

namespace clipview::qt {

void ShowMessageBox(QMessageBox::Icon icon, const std::string& text)
{
    OpenWindowSystem();
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(icon, QString::fromStdString(Application->Title()), QString::fromStdString(text),
                    QMessageBox::Ok, active);
    box.exec();
    if (active != nullptr)
        active->activateWindow();
}

} // namespace clipview::qt
