// SPDX-License-Identifier: MIT
// A form whose layout was never embedded.
#include "Unit1.h"

#include "FormClass.h"

TMissingForm* Form1 = nullptr;

namespace {
const TFormClass TMissingFormClass{"TMissingForm", {}, {}};
}

TMissingForm::TMissingForm(TComponent* Owner) : TForm(Owner)
{
    InitializeComponent(TMissingFormClass);
}
