// SPDX-License-Identifier: MIT
// The program and its clipboard owners on a compositor of the test's own: its main window found
// on the screen, the keyboard focus handed back to it, wl-copy's offer waited for, and the
// program's protocol log read for what it did.
#pragma once

#include "CompositorSession.h"

#include <QRect>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace clipview::waylandtest {

// Where the program runs: a Wayland client, or an X11 client of the compositor's Xwayland.
enum class Platform { Wayland, Xwayland };

bool IsPictureColour(QRgb pixel);

// The program on a compositor, its main window found on the compositor's output.
class ProgramOnCompositor {
public:
    // Starts it, on Wayland with its protocol log on, and waits until its main window with both
    // buttons is on the screen and the screen has settled.
    ProgramOnCompositor(const ScratchDir& scratch, const CompositorSession& compositor,
                        Platform platform = Platform::Wayland);

    bool Ready() const { return client_.isValid(); }
    // The client area on the compositor's output, and the output as the window first showed.
    QRect Client() const { return client_; }
    const QImage& StartShot() const { return startShot_; }
    // On Wayland, the protocol log the program writes to its standard error.
    std::string Log() const { return process_.Errors(); }
    bool Running() { return process_.Running(); }

    // A client receives the selection only while it has the keyboard focus, and wl-copy takes the
    // focus for a moment itself: a click on an empty part gives it back. Returns once the program
    // has had the click (Wayland) or the compositor made it the active window (Xwayland), so the
    // compositor has handled the click before the test goes on.
    testing::AssertionResult Focus();
    // wl-copy owning the file as this type, started between two focus clicks and kept in owner;
    // succeeds once the compositor has taken its selection and the program has the focus again.
    testing::AssertionResult Copy(const std::filesystem::path& file, const std::string& type,
                                  std::unique_ptr<ChildProcess>& owner, const EnvironmentChanges& ownerChanges = {});
    // Clicks "Show pictures" and moves the pointer off the window.
    void PressShow() const;
    // Waits until the quadrant picture of this size shows where the placement rule puts it, each
    // corner in its quadrant's colour; the last screenshot goes to shot.
    testing::AssertionResult ShowsPicture(QSize picture, QImage& shot) const;
    // On Wayland: the no-picture box comes as a toplevel over the main window and on the screen,
    // Return closes it, and the screen is as before again. Where the box showed goes to shown:
    // the smallest rectangle holding all it changed on the screen. The box must come within the bound.
    testing::AssertionResult MessageComesAndGoes(const QImage& before, QRect* shown = nullptr,
                                                 std::chrono::seconds bound = 30s) const;

private:
    const ScratchDir& scratch_;
    const CompositorSession& compositor_;
    Platform platform_;
    ChildProcess process_;
    QRect client_;
    QImage startShot_;
};

// The environment for wl-copy: the compositor's, with its protocol log on.
EnvironmentChanges OwnerEnvironment(const CompositorSession& compositor);
// Waits until the compositor has taken the selection of the owner, started with OwnerEnvironment;
// false when it refused it. Nothing else may take the focus meanwhile: the compositor refuses a
// request it handles after the owner lost the focus, which a click, or a wl-paste polling for
// the offer, can bring about.
bool WaitForSelectionTaken(const ChildProcess& owner);

// wl-copy owning the file as this type. It sends through whatever `cat` it finds on its PATH, so
// a folder put first there can make it a hostile owner.
std::vector<std::string> WlCopyCommand(const std::filesystem::path& file, const std::string& type);

// The program's own protocol log names the box's toplevel by its title and its parent.
bool LogShowsBox(const std::string& log);

// Which data device's offers the program read a PNG through, from its protocol log: Qt makes its
// device first, ours comes second.
struct Reads {
    int ours = 0;
    int qts = 0;
};
Reads PictureReads(const std::string& log);

// Where the placement rule puts a picture of this size in the client area.
QRect ExpectedPlace(QRect client, QSize picture);

} // namespace clipview::waylandtest
