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
        // A foreign failure is not inspected: it is reported with an empty text.
        try {
            throw Exception("");
        } catch (const Exception& failure) {
            Application->ShowException(failure);
        }
    }
    return 0;
}
