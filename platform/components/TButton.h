// SPDX-License-Identifier: MIT
// A push button: a click, or Space or Enter on the focused button, fires OnClick.
#pragma once

#include "TControl.h"

#include <functional>

using TNotifyEvent = std::function<void(TComponent* sender)>;

class TButton : public TControl {
public:
    explicit TButton(TComponent* owner);

    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

    void Click();

private:
    void CaptionChanged() override;

    TNotifyEvent onClick_;
};
