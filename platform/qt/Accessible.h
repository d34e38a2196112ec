// SPDX-License-Identifier: MIT
// Widgets of ours that tell assistive technology more than Qt infers from their class: the
// main window is a frame, the picture area an image that says what it shows.
#pragma once

class QAccessibleInterface;

namespace clipview::qt {

class Accessible {
public:
    // A new interface for this widget; Qt's accessibility cache owns it.
    virtual QAccessibleInterface* NewAccessibleInterface() = 0;

protected:
    Accessible() = default;
    ~Accessible() = default;
    Accessible(const Accessible&) = default;
    Accessible& operator=(const Accessible&) = default;
};

// Lets Qt ask the widgets above for their interfaces; once, before any window shows.
void InstallAccessibleFactory();

} // namespace clipview::qt
