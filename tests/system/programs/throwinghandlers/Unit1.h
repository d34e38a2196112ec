// SPDX-License-Identifier: MIT
// throwinghandlers' main form, in the place of the program's: its buttons fail in three ways
// while a click is handled, to see that the message loop reports each failure (or none, for
// EAbort) and goes on.
#pragma once

#include "TButton.h"
#include "TForm.h"

class THandlersForm : public TForm {
public: // published: bound by name from the layout
    TButton* BoomButton = nullptr;
    TButton* BangButton = nullptr;
    TButton* AbortButton = nullptr;
    void BoomClick(TComponent* Sender);
    void BangClick(TComponent* Sender);
    void AbortClick(TComponent* Sender);

public:
    explicit THandlersForm(TComponent* Owner);
};

extern THandlersForm* Form1;
