// SPDX-License-Identifier: MIT
// Push buttons and their click event.
#include "TButton.h"

#include "qt/PushButton.h"
#include "qt/WindowSystem.h"

TButton::TButton(TComponent* owner) : TControl(owner, new clipview::qt::PushButton(*this)) {}

void TButton::Click()
{
    if (onClick_)
        onClick_(this);
}

void TButton::CaptionChanged()
{
    static_cast<clipview::qt::PushButton*>(Widget())->setText(QString::fromStdString(Caption()));
}
