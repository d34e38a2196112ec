// SPDX-License-Identifier: MIT
// The application object: title, forms, the message loop and the report of failures that
// nothing else caught.
#pragma once

#include "TComponent.h"

#include <exception>
#include <string>

class Exception;
class TForm;

namespace clipview::qt {
enum class MessageIcon;
}

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // From the executable's name; computed once, never set by the program.
    const std::string& Title() const { return title_; }

    // Connects to the window system. A program that cannot reach one ends here with one line on
    // standard error and exit status 1, since no box could tell the user.
    void Initialize();

    // Accepted and ignored: on Linux desktops every top-level window has its own task-bar entry.
    void SetMainFormOnTaskBar(bool) {}

    // Creates a form owned by the application; the first one becomes the main form. When the
    // constructor fails, reference stays empty and the failure goes on to the caller.
    template <class T>
    void CreateForm(T*& reference)
    {
        reference = nullptr;
        T& form = CreateComponent<T>();
        AddForm(form);
        reference = &form;
    }

    TForm* MainForm() const { return mainForm_; }

    // A modal box captioned with the title, owned by the active window or else the main form.
    void ShowMessageBox(const std::string& text, clipview::qt::MessageIcon icon);

    // Shows the main form and handles messages until it is closed.
    void Run();

    // Reports a failure in a modal error box captioned with the title.
    void ShowException(const Exception& failure);

    // Destroys the forms, newest first; the window system is closed after them.
    void DestroyForms();

    // What the message loop does with a failure that escaped the handling of one message.
    void HandleException(std::exception_ptr failure) noexcept;

private:
    void AddForm(TForm& form);

    std::string title_;
    TForm* mainForm_ = nullptr;
};

// The process's application object, created before the entry function runs.
extern TApplication* const Application;
