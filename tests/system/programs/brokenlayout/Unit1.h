// SPDX-License-Identifier: MIT
// brokenlayout's main form, in the place of the program's: its embedded layout has a syntax
// error, so the start fails with the parser's report.
#pragma once

#include "TForm.h"

class TBrokenForm : public TForm {
public:
    explicit TBrokenForm(TComponent* Owner);
};

extern TBrokenForm* Form1;
