// SPDX-License-Identifier: MIT
// Push buttons and their click event.
#include "TButton.h"

#include "ButtonWindow.h"

TButton::TButton(TComponent* owner) : TControl(owner, std::make_unique<clipview::qt::ButtonWindow>([this] { Click(); }))
{
}

void TButton::Click()
{
    if (onClick_)
        onClick_(this);
}

void TButton::CaptionChanged()
{
    static_cast<clipview::qt::ButtonWindow&>(Window()).SetText(Caption());
}
