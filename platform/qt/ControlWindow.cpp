// SPDX-License-Identifier: MIT
// The window behind a control, over a Qt widget.
#include "ControlWindow.h"

#include "QtGraphics.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

namespace clipview::qt {

// Holds the widget, watches its parent's size, and keeps the system colours it was given by
// name, so a new desktop palette reaches them. The pointer is guarded: a parent window destroys
// its children with it.
struct ControlWindow::Holder : QObject {
    explicit Holder(QWidget* shown) : widget(shown) { widget->installEventFilter(this); }
    ~Holder() override { delete widget.data(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget) {
            if (event->type() == QEvent::ApplicationPaletteChange)
                FollowNewPalette(*event);
        } else if (event->type() == QEvent::Resize && onParentResize) {
            onParentResize();
        }
        return QObject::eventFilter(watched, event);
    }

    // Qt tells only the top-level windows; the controls inside hold colours of their own.
    void FollowNewPalette(QEvent& event)
    {
        ApplyColours();
        if (widget->isWindow())
            for (QWidget* child : widget->findChildren<QWidget*>())
                QCoreApplication::sendEvent(child, &event);
    }

    void ApplyColours()
    {
        QPalette palette = widget->palette();
        if (background)
            palette.setColor(QPalette::Window, ResolveColor(*background));
        if (text) {
            palette.setColor(QPalette::WindowText, ResolveColor(*text));
            palette.setColor(QPalette::ButtonText, ResolveColor(*text));
        }
        widget->setPalette(palette);
    }

    QPointer<QWidget> widget;
    std::function<void()> onParentResize;
    std::optional<TColor> background;
    std::optional<TColor> text;
};

ControlWindow::ControlWindow(QWidget* widget) : holder_(std::make_unique<Holder>(widget)) {}

ControlWindow::~ControlWindow() = default;

QWidget* ControlWindow::Widget() const
{
    return holder_->widget;
}

void ControlWindow::SetParent(ControlWindow* parent)
{
    if (QWidget* previous = Widget()->parentWidget())
        previous->removeEventFilter(holder_.get());
    Widget()->setParent(parent != nullptr ? parent->Widget() : nullptr);
    if (parent != nullptr)
        parent->Widget()->installEventFilter(holder_.get());
}

void ControlWindow::SetOnParentResize(std::function<void()> handler)
{
    holder_->onParentResize = std::move(handler);
}

void ControlWindow::FillParent()
{
    if (QWidget* parent = Widget()->parentWidget())
        Widget()->setGeometry(parent->rect());
}

int ControlWindow::Left() const { return Widget()->x(); }
int ControlWindow::Top() const { return Widget()->y(); }
int ControlWindow::Width() const { return Widget()->width(); }
int ControlWindow::Height() const { return Widget()->height(); }
void ControlWindow::Move(int left, int top) { Widget()->move(left, top); }
void ControlWindow::Resize(int width, int height) { Widget()->resize(width, height); }
void ControlWindow::SetVisible(bool visible) { Widget()->setVisible(visible); }

void ControlWindow::SetFont(const TFont& font)
{
    ApplyFont(*Widget(), font);
    holder_->text = font.Color;
    holder_->ApplyColours();
}

void ControlWindow::SetBackground(TColor color)
{
    holder_->background = color;
    holder_->ApplyColours();
    Widget()->setAutoFillBackground(true);
}

void ControlWindow::InheritFont()
{
    Widget()->setFont(QFont());
}

} // namespace clipview::qt
