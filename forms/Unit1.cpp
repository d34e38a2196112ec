// SPDX-License-Identifier: MIT
// The main window's two commands, and the table of names its layout binds.
#include "Unit1.h"

#include "Dialogs.h"
#include "FormClass.h"
#include "TClipboard.h"

TForm1* Form1 = nullptr;

namespace {

// The names the layout may bind; a name missing here is an error when the form is built.
const TFormClass TForm1Class{
    "TForm1",
    {
        PublishedField("Button1", &TForm1::Button1),
        PublishedField("Image1", &TForm1::Image1),
        PublishedField("Button2", &TForm1::Button2),
    },
    {
        PublishedHandler("Button1Click", &TForm1::Button1Click),
        PublishedHandler("Button2Click", &TForm1::Button2Click),
    },
};

} // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner)
{
    InitializeComponent(TForm1Class);
}

// Show pictures: a copy of the clipboard's picture goes into the picture area. Whatever fails,
// the user gets the one message and the window keeps what it showed.
void TForm1::Button1Click(TComponent*)
{
    try {
        TClipboard* clipboard = Clipboard();
        clipboard->Open();
        try {
            const THandle bitmap = clipboard->GetAsHandle(CF_BITMAP);
            Image1->Picture().LoadFromClipboardFormat(CF_BITMAP, bitmap, 0);
        } catch (...) {
            clipboard->Close();
            throw;
        }
        clipboard->Close();
        Image1->SetVisible(true);
    } catch (...) {
        ShowMessage("В буфере обмена картинки нет!");
    }
}

// Clear: the picture area hides; the picture is kept.
void TForm1::Button2Click(TComponent*)
{
    Image1->SetVisible(false);
}
