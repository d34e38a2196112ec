// SPDX-License-Identifier: MIT
// damagedlayout's main form, in the place of the program's: built from one of several damaged
// layouts, named by the program's first argument, so the start fails with the parser's or the
// binder's report.
#pragma once

#include "TForm.h"

class TDamagedForm : public TForm {
public:
    explicit TDamagedForm(TComponent* Owner);
};

extern TDamagedForm* Form1;
