// SPDX-License-Identifier: MIT
// Controls over Qt widgets: geometry, visibility, alignment, font.
#include "TControl.h"

#include "qt/QtGraphics.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

// Holds the widget and, for an aligned control, watches the parent's size.
struct TControl::Window : QObject {
    Window(TControl& owner, QWidget* shown) : control(owner), widget(shown) {}
    // A Qt parent deletes its child widgets itself; the QPointer is then null and this delete does
    // nothing.
    ~Window() override { delete widget.data(); }

    // Installed on the parent's widget, not on the control's own. The base call returns false, so
    // the parent still handles its resize.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            control.FollowParent();
        return QObject::eventFilter(watched, event);
    }

    TControl& control;
    QPointer<QWidget> widget;
};

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), window_(std::make_unique<Window>(*this, widget))
{
}

TControl::~TControl() = default;

QWidget* TControl::Widget() const
{
    return window_->widget;
}

void TControl::SetParent(TControl* parent)
{
    // Without this, resizes of the former parent would go on calling FollowParent.
    if (parent_ != nullptr)
        parent_->Widget()->removeEventFilter(window_.get());
    parent_ = parent;
    Widget()->setParent(parent != nullptr ? parent->Widget() : nullptr);
    if (parent != nullptr) {
        parent->Widget()->installEventFilter(window_.get());
        // Qt hides a widget when its parent changes, so the stored flag has to be applied again.
        Widget()->setVisible(visible_);
    }
    FollowParent();
}

int TControl::Left() const { return Widget()->x(); }
int TControl::Top() const { return Widget()->y(); }
int TControl::Width() const { return Widget()->width(); }
int TControl::Height() const { return Widget()->height(); }
void TControl::SetLeft(int value) { Widget()->move(value, Top()); }
void TControl::SetTop(int value) { Widget()->move(Left(), value); }
void TControl::SetWidth(int value) { Widget()->resize(value, Height()); }
void TControl::SetHeight(int value) { Widget()->resize(Width(), value); }

void TControl::SetVisible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    // A top-level window is shown by its form's Show; children follow the flag at once.
    if (parent_ != nullptr || !value)
        Widget()->setVisible(value);
}

void TControl::SetAlign(TAlign value)
{
    align_ = value;
    FollowParent();
}

// Called on a new parent, a new alignment and each resize of the parent, so SetParent and SetAlign
// may come in either order. Without a parent or alClient the geometry stays as it is.
void TControl::FollowParent()
{
    if (align_ == alClient && parent_ != nullptr)
        Widget()->setGeometry(parent_->Widget()->rect());
}

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    parentFont_ = false;
    clipview::qt::ApplyFont(*Widget(), font_);
}

// A default QFont sets no attributes, so Qt takes them from the parent widget. The control's own
// font stays in font_ and returns when the flag is cleared.
void TControl::SetParentFont(bool value)
{
    parentFont_ = value;
    if (value)
        Widget()->setFont(QFont());
    else
        clipview::qt::ApplyFont(*Widget(), font_);
}

void TControl::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    CaptionChanged();
}

// Does nothing by default; buttons and forms have their own, which pass the text to the widget.
void TControl::CaptionChanged() {}
