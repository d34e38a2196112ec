// SPDX-License-Identifier: MIT
// The window behind a control, in plain terms: place, size, visibility, parent, colour and font.
#pragma once

#include "Graphics.h"

#include <functional>
#include <memory>

class QWidget;

namespace clipview::qt {

class ControlWindow {
public:
    virtual ~ControlWindow();
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // The Qt widget, for this layer and for tests that look at what it draws.
    QWidget* Widget() const;

    // Shows this window inside the parent's, or as a top-level one without a parent.
    void SetParent(ControlWindow* parent);
    // Runs after each change of the parent window's size.
    void SetOnParentResize(std::function<void()> handler);
    void FillParent();

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top);
    void Resize(int width, int height);
    void SetVisible(bool visible);

    // System colours follow the desktop's palette while the program runs.
    void SetBackground(TColor color);
    // Heights are 96-dpi pixels, so they scale with the screen; the colour is the text's.
    void SetFont(const TFont& font);
    // Back to the font the parent window passes on.
    void InheritFont();

protected:
    // Takes ownership of the widget.
    explicit ControlWindow(QWidget* widget);

private:
    struct Holder;
    std::unique_ptr<Holder> holder_;
};

} // namespace clipview::qt
