// SPDX-License-Identifier: MIT
// Forms as top-level windows, built from their layout.
#include "TForm.h"

#include "FormLayoutLoader.h"
#include "qt/FormWindow.h"
#include "qt/QtGraphics.h"
#include "qt/WindowSystem.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace {
QWidget* NewFormWindow(TForm& form)
{
    clipview::qt::OpenWindowSystem();
    return new clipview::qt::FormWindow(form);
}
} // namespace

TForm::TForm(TComponent* owner) : TControl(owner, NewFormWindow(*this))
{
    SetVisible(false);
    SetColor(color_);
    SetFont(Font());
}

// The controls' windows are children of the form's: they go first.
TForm::~TForm()
{
    DestroyComponents();
}

void TForm::InitializeComponent(const TFormClass& formClass)
{
    clipview::LoadFormLayout(*this, formClass);
    ArrangeTabOrder();
}

// Tab walks the controls by TabOrder; the first of them takes the focus when the window activates.
void TForm::ArrangeTabOrder()
{
    std::vector<TControl*> stops;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Components(i)); control != nullptr && control->TabOrder() >= 0)
            stops.push_back(control);
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
    if (!stops.empty())
        stops.front()->Widget()->setFocus();
}

int TForm::ClientWidth() const { return Widget()->width(); }
int TForm::ClientHeight() const { return Widget()->height(); }
void TForm::SetClientWidth(int value) { Widget()->resize(value, Widget()->height()); }
void TForm::SetClientHeight(int value) { Widget()->resize(Widget()->width(), value); }

void TForm::SetColor(TColor value)
{
    color_ = value;
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Window, clipview::qt::ResolveColor(value));
    Widget()->setPalette(palette);
    Widget()->setAutoFillBackground(true);
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    borderStyle_ = value;
    UpdateWindowFlags();
}

void TForm::SetBorderIcons(const TBorderIcons& value)
{
    borderIcons_ = value;
    UpdateWindowFlags();
}

void TForm::UpdateWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_.contains(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons_.contains(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons_.contains(biMaximize) && borderStyle_ == bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    Widget()->setWindowFlags(flags);
    if (borderStyle_ == bsSingle)
        Widget()->setFixedSize(Widget()->size());
}

void TForm::CaptionChanged()
{
    Widget()->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::Show()
{
    SetVisible(true);
    // Only poDesigned asks for the layout's place; otherwise no position hint reaches the
    // window manager, which then places the window by its own rules.
    Widget()->setAttribute(Qt::WA_Moved, position_ == poDesigned);
    Widget()->show();
    Widget()->activateWindow();
}

void TForm::Close()
{
    Widget()->close();
}
