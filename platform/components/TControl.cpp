// SPDX-License-Identifier: MIT
// Controls over the window system's windows: geometry, visibility, alignment, font.
#include "TControl.h"

#include "ControlWindow.h"

#include <utility>

TControl::TControl(TComponent* owner, std::unique_ptr<clipview::qt::ControlWindow> window)
    : TComponent(owner), window_(std::move(window))
{
    // The callback captures this, which stays correct because components cannot be copied and the
    // control owns the window.
    window_->SetOnParentResize([this] { FollowParent(); });
}

TControl::~TControl() = default;

QWidget* TControl::Widget() const
{
    return window_->Widget();
}

void TControl::SetParent(TControl* parent)
{
    parent_ = parent;
    window_->SetParent(parent != nullptr ? parent->window_.get() : nullptr);
    // Applies a visibility that was set before there was a parent. Without a parent the window is
    // not shown here.
    if (parent != nullptr)
        window_->SetVisible(visible_);
    FollowParent();
}

int TControl::Left() const { return window_->Left(); }
int TControl::Top() const { return window_->Top(); }
int TControl::Width() const { return window_->Width(); }
int TControl::Height() const { return window_->Height(); }
// Each setter changes one value and passes the window's current other one: SetLeft(10) on a
// control at 3, 7 moves it to 10, 7.
void TControl::SetLeft(int value) { window_->Move(value, Top()); }
void TControl::SetTop(int value) { window_->Move(Left(), value); }
void TControl::SetWidth(int value) { window_->Resize(value, Height()); }
void TControl::SetHeight(int value) { window_->Resize(Width(), value); }

void TControl::SetVisible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    // A top-level window is shown by its form's Show; children follow the flag at once.
    if (parent_ != nullptr || !value)
        window_->SetVisible(value);
}

void TControl::SetAlign(TAlign value)
{
    align_ = value;
    FollowParent();
}

// Called on a new parent, a new alignment and each parent resize, so parent and alignment may be
// set in either order. Going back to alNone leaves the bounds as they are.
void TControl::FollowParent()
{
    if (align_ == alClient && parent_ != nullptr)
        window_->FillParent();
}

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    parentFont_ = false;
    window_->SetFont(font_);
}

// font_ is kept while the parent's font is in use, so passing false brings the control's own font
// back.
void TControl::SetParentFont(bool value)
{
    parentFont_ = value;
    if (value)
        window_->InheritFont();
    else
        window_->SetFont(font_);
}

void TControl::SetCaption(std::string caption)
{
    // Stored first, because overrides such as TButton's read the new text through Caption().
    caption_ = std::move(caption);
    CaptionChanged();
}

void TControl::CaptionChanged() {}
