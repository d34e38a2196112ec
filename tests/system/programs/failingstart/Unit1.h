// SPDX-License-Identifier: MIT
// failingstart's main form, in the place of the program's: its class has no layout resource, so
// the start fails and the entry function reports why.
#pragma once

#include "TForm.h"

class TMissingForm : public TForm {
public:
    explicit TMissingForm(TComponent* Owner);
};

extern TMissingForm* Form1;
