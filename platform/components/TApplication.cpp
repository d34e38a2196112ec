// SPDX-License-Identifier: MIT
// The application object: forms, the message loop and the top-level report.
#include "TApplication.h"

#include "ApplicationTitle.h"
#include "Exception.h"
#include "ExceptionReport.h"
#include "MessageBox.h"
#include "TForm.h"
#include "WindowSystem.h"

TApplication::TApplication() : TComponent(nullptr), title_(clipview::RunningApplicationTitle())
{
    clipview::qt::SetFailureHandler([this](std::exception_ptr failure) { HandleException(failure); });
    clipview::qt::SetShutdownHook([this] { DestroyForms(); });
}

TApplication::~TApplication()
{
    DestroyForms();
}

void TApplication::DestroyForms()
{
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

void TApplication::ShowMessageBox(const std::string& text, clipview::qt::MessageIcon icon)
{
    // A handler that ends because its window was closed has nobody left to tell.
    if (clipview::qt::EventLoopQuitting())
        return;
    const clipview::qt::ControlWindow* mainWindow = mainForm_ != nullptr ? &mainForm_->Window() : nullptr;
    clipview::qt::ShowMessageBox(icon, title_, text, mainWindow);
}

void TApplication::ShowException(const Exception& failure)
{
    ShowMessageBox(clipview::ExceptionReportText(failure), clipview::qt::MessageIcon::Critical);
}

void TApplication::HandleException(std::exception_ptr failure) noexcept
{
    try {
        clipview::qt::ReleaseMouseGrab();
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
