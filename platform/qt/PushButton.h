// SPDX-License-Identifier: MIT
// The window of a TButton.
#pragma once

#include <QPushButton>

class TButton;

namespace clipview::qt {

class PushButton : public QPushButton {
public:
    explicit PushButton(TButton& button);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace clipview::qt
