// SPDX-License-Identifier: MIT
// The entry function: start the application, create the main window, run the message loop, and
// report whatever escapes them. The process always ends with 0 once a window system was reached.
#include "Exception.h"
#include "TApplication.h"
#include "Unit1.h"

int main()
{
    try {
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& failure) {
        Application->ShowException(failure);
    } catch (...) {
        // An external exception, as the message loop reports one; at start-up its text is not
        // inspected, so the report is empty.
        Application->ShowException(EExternalException(""));
    }
    return 0;
}
