// SPDX-License-Identifier: MIT
// Forms as top-level windows, built from their layout.
#include "TForm.h"

#include "FormLayoutLoader.h"
#include "FormWindow.h"
#include "WindowSystem.h"

#include <algorithm>
#include <vector>

TForm::TForm(TComponent* owner)
    : TControl(owner, std::make_unique<clipview::qt::FormWindow>([this] {
          if (quitsApplicationOnClose_)
              clipview::qt::QuitEventLoop();
      }))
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
    std::vector<clipview::qt::ControlWindow*> windows;
    for (const TControl* stop : stops)
        windows.push_back(&stop->Window());
    clipview::qt::FormWindow::ChainFocus(windows);
}

clipview::qt::FormWindow& TForm::Frame() const
{
    return static_cast<clipview::qt::FormWindow&>(Window());
}

int TForm::ClientWidth() const { return Width(); }
int TForm::ClientHeight() const { return Height(); }
void TForm::SetClientWidth(int value) { SetWidth(value); }
void TForm::SetClientHeight(int value) { SetHeight(value); }

void TForm::SetColor(TColor value)
{
    color_ = value;
    Frame().SetBackground(value);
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
    Frame().SetFrame({.closeButton = borderIcons_.contains(biSystemMenu),
                      .minimizeButton = borderIcons_.contains(biMinimize),
                      .maximizeButton = borderIcons_.contains(biMaximize) && borderStyle_ == bsSizeable,
                      .fixedSize = borderStyle_ == bsSingle});
}

void TForm::CaptionChanged()
{
    Frame().SetTitle(Caption());
}

void TForm::Show()
{
    SetVisible(true);
    // Only poDesigned asks for the layout's place; otherwise the window manager places the
    // window by its own rules.
    Frame().Show(position_ == poDesigned ? clipview::qt::WindowPlacement::AsGiven
                                         : clipview::qt::WindowPlacement::ByWindowManager);
}

void TForm::Close()
{
    Frame().Close();
}
