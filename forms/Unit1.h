// SPDX-License-Identifier: MIT
// The main window: the picture area and the two buttons that show and hide the clipboard's picture.
#pragma once

#include "TButton.h"
#include "TForm.h"
#include "TImage.h"

class TForm1 : public TForm {
public: // published: bound by name from the layout
    TButton* Button1 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button2 = nullptr;
    void Button1Click(TComponent* Sender);
    void Button2Click(TComponent* Sender);

public:
    explicit TForm1(TComponent* Owner);
};

extern TForm1* Form1;
