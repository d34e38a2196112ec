// SPDX-License-Identifier: MIT
// The program and its clipboard owners on a compositor of the test's own: its main window found
// on the screen, the keyboard focus handed back to it, wl-copy's offer waited for, and the
// program's protocol log read for what it did.
#pragma once

#include "CompositorSession.h"

#include <QRect>

#include <filesystem>
#include <string>

namespace clipview::waylandtest {

bool IsPictureColour(QRgb pixel);

struct Started {
    QRect client;
    QImage shot;
};

// Waits until the main window with both buttons is on the screen and the screen has settled.
Started WaitForMainWindow(const CompositorSession& compositor);

// A Wayland client receives the selection only while it has the keyboard focus, and wl-copy takes
// the focus for a moment itself: a click on an empty part gives it back. Returns once the program
// has had the click, so the compositor has handled it, and any change of focus it brings, before
// the test goes on; false when the click never reached the program.
bool FocusProgram(const CompositorSession& compositor, QRect client, const ChildProcess& program);

// The environment for wl-copy: the compositor's, with its protocol log on.
EnvironmentChanges OwnerEnvironment(const CompositorSession& compositor);
// Waits until the compositor has taken the selection of the owner, started with OwnerEnvironment;
// false when it refused it. Nothing else may take the focus meanwhile: the compositor refuses a
// request it handles after the owner lost the focus, which a click, or a wl-paste polling for
// the offer, can bring about.
bool WaitForSelectionTaken(const ChildProcess& owner);

// wl-copy owning the file as image/png. It sends through whatever `cat` it finds on its PATH, so
// a folder put first there can make it a hostile owner.
std::vector<std::string> WlCopyCommand(const std::filesystem::path& picture);

// The program's own protocol log names the box's toplevel by its title and its parent.
bool LogShowsBox(const std::string& log);

// Where the placement rule puts a picture of this size in the client area.
QRect ExpectedPlace(QRect client, QSize picture);

} // namespace clipview::waylandtest
