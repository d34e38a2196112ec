// SPDX-License-Identifier: MIT
// A visible control: a place and size in its parent, visibility, alignment and font.
#pragma once

#include "Graphics.h"
#include "TComponent.h"

#include <memory>
#include <string>

class QWidget;

namespace clipview::qt {
class ControlWindow;
}

enum TAlign { alNone, alClient };

class TControl : public TComponent {
public:
    ~TControl() override;

    TControl* Parent() const { return parent_; }
    void SetParent(TControl* parent);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);

    bool Visible() const { return visible_; }
    void SetVisible(bool value);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    // Place in the parent's tab order, from 0; a control without one (-1) takes no focus by Tab.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int value) { tabOrder_ = value; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // The control's widget, for tests that look at what it draws (no Qt type reaches callers).
    QWidget* Widget() const;
    // The control's window, for the component layer's own use.
    clipview::qt::ControlWindow& Window() const { return *window_; }

protected:
    TControl(TComponent* owner, std::unique_ptr<clipview::qt::ControlWindow> window);
    virtual void CaptionChanged();

private:
    void FollowParent();

    std::unique_ptr<clipview::qt::ControlWindow> window_;
    TControl* parent_ = nullptr;
    bool visible_ = true;
    TAlign align_ = alNone;
    TFont font_;
    bool parentFont_ = true;
    std::string caption_;
    int tabOrder_ = -1;
};
