// SPDX-License-Identifier: MIT
// The application object: forms, the message loop and the top-level report.
#include "TApplication.h"

#include "ApplicationTitle.h"
#include "Exception.h"
#include "ExceptionReport.h"
#include "TForm.h"
#include "qt/MessageBox.h"
#include "qt/WindowSystem.h"

#include <QApplication>
#include <QWidget>

// Forms are handed in through AddForm, and the first one becomes the main form, which Run shows
// before it enters the event loop. The constructor only reads the title, because the one instance
// is a static object; the window system is opened later, by Initialize. Exceptions passed to
// HandleException end as message boxes, so the loop can carry on.
TApplication::TApplication() : TComponent(nullptr), title_(clipview::RunningApplicationTitle()) {}

TApplication::~TApplication()
{
    DestroyForms();
}

void TApplication::DestroyForms()
{
    // Cleared first, so nothing that runs while the components are destroyed can reach a dead main
    // form.
    mainForm_ = nullptr;
    DestroyComponents();
}

void TApplication::Initialize()
{
    clipview::qt::OpenWindowSystem();
}

void TApplication::AddForm(TForm& form)
{
    if (mainForm_ == nullptr) {
        mainForm_ = &form;
        form.SetQuitsApplicationOnClose(true);
    }
}

void TApplication::Run()
{
    if (mainForm_ == nullptr)
        return;
    mainForm_->Show();
    clipview::qt::RunEventLoop();
}

void TApplication::ShowException(const Exception& failure)
{
    clipview::qt::ShowMessageBox(QMessageBox::Critical, clipview::ExceptionReportText(failure));
}

// The failure must hold an exception, as rethrowing is how its type is found. EAbort ends
// silently.
void TApplication::HandleException(std::exception_ptr failure) noexcept
{
    try {
        // A widget still holding the mouse would keep clicks from the message box.
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        try {
            std::rethrow_exception(failure);
        } catch (const EAbort&) {
        } catch (const Exception& error) {
            ShowException(error);
        } catch (const std::exception& error) {
            ShowException(EExternalException(error.what()));
        } catch (...) {
            ShowException(EExternalException("External exception"));
        }
    } catch (...) {
        // The report itself failed (out of memory, most likely): the loop must go on regardless.
    }
}

namespace {
TApplication theApplication;
}

TApplication* const Application = &theApplication;
