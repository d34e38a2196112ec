// SPDX-License-Identifier: MIT
// The top-level window of a form.
#pragma once

#include <QWidget>

class TForm;

namespace clipview::qt {

class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TForm& form_;
};

} // namespace clipview::qt
