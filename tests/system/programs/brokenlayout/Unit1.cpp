// SPDX-License-Identifier: MIT
// A form built from TBrokenForm.layout, which the parser refuses.
#include "Unit1.h"

#include "FormClass.h"

TBrokenForm* Form1 = nullptr;

namespace {
const TFormClass TBrokenFormClass{"TBrokenForm", {}, {}};
}

TBrokenForm::TBrokenForm(TComponent* Owner) : TForm(Owner)
{
    InitializeComponent(TBrokenFormClass);
}
