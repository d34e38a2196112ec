// SPDX-License-Identifier: MIT
// A top-level window built from a layout resource, with controls and handlers bound by name.
#pragma once

#include "TControl.h"

#include <set>

class TFormClass;

namespace clipview::qt {
class FormWindow;
}

// The window system chooses where a window first appears; the size comes from the layout.
enum TPosition { poDesigned, poDefaultPosOnly };
enum TFormBorderStyle { bsSizeable, bsSingle };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = std::set<TBorderIcon>;

class TForm : public TControl {
public:
    ~TForm() override;

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    TColor Color() const { return color_; }
    void SetColor(TColor value);

    TPosition Position() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    const TBorderIcons& BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(const TBorderIcons& value);

    void Show();
    void Close();

    // The application's main form ends the message loop when it closes.
    void SetQuitsApplicationOnClose(bool value) { quitsApplicationOnClose_ = value; }
    bool QuitsApplicationOnClose() const { return quitsApplicationOnClose_; }

protected:
    explicit TForm(TComponent* owner);
    // Builds the form from the layout resource named after its class, in capitals.
    void InitializeComponent(const TFormClass& formClass);

private:
    void CaptionChanged() override;
    clipview::qt::FormWindow& Frame() const;
    void UpdateWindowFlags();
    void ArrangeTabOrder();

    TColor color_ = clBtnFace;
    TPosition position_ = poDefaultPosOnly;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    bool quitsApplicationOnClose_ = false;
};
