// SPDX-License-Identifier: MIT
// deeplayout's main form, in the place of the program's: its embedded layout nests deeper than
// the parser takes, so the start fails with the parser's report rather than a stack overflow.
#pragma once

#include "TForm.h"

class TDeepForm : public TForm {
public:
    explicit TDeepForm(TComponent* Owner);
};

extern TDeepForm* Form1;
