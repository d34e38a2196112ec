// SPDX-License-Identifier: MIT
// A form built from TDeepForm.layout, which the parser refuses at its depth limit.
#include "Unit1.h"

#include "FormClass.h"

TDeepForm* Form1 = nullptr;

namespace {
const TFormClass TDeepFormClass{"TDeepForm", {}, {}};
}

TDeepForm::TDeepForm(TComponent* Owner) : TForm(Owner)
{
    InitializeComponent(TDeepFormClass);
}
