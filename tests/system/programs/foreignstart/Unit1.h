// SPDX-License-Identifier: MIT
// foreignstart's main form, in the place of the program's: its creation throws an object from
// outside the program's exception family, so the entry function's last handler reports it.
#pragma once

#include "TForm.h"

class TForeignForm : public TForm {
public:
    explicit TForeignForm(TComponent* Owner);
};

extern TForeignForm* Form1;
