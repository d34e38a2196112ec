// SPDX-License-Identifier: MIT
// Pictures copied by real GTK 3, GTK 4 and Qt 6 programs on mutter, KWin and sway. Each toolkit
// encodes only when asked, taking seconds over a large picture, and each compositor passes the
// owner's pipe on its own way (mutter relays it through a pipe of its own): every picture shows,
// exactly, alpha kept, never the message.
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "ProgramOnCompositor.h"
#include "ScreenSearch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace clipview::waylandtest {
namespace {

using systemtest::kQuadrantColours;

enum class Toolkit { Gtk3, Gtk4, Qt6 };

std::string NameOf(Toolkit toolkit)
{
    switch (toolkit) {
    case Toolkit::Gtk3:
        return "Gtk3";
    case Toolkit::Gtk4:
        return "Gtk4";
    case Toolkit::Qt6:
        return "Qt6";
    }
    return {};
}

// Wayland grants the clipboard only with a real input serial, so every owner takes it when its
// window is clicked, as an application copies on a user's action.
std::vector<std::string> OwnerCommand(Toolkit toolkit, const std::filesystem::path& picture)
{
    switch (toolkit) {
    case Toolkit::Gtk3:
        return {"/usr/bin/python3", CLIPVIEW_GTK3_OWNER, "--on-click", picture};
    case Toolkit::Gtk4:
        return {"/usr/bin/python3", CLIPVIEW_GTK4_OWNER, "--on-click", picture};
    case Toolkit::Qt6:
        return {CLIPVIEW_QT_OWNER, "--on-click", picture};
    }
    return {};
}

struct CopiedPicture {
    const char* name;
    QSize size;
    // Per quadrant, in kQuadrantColours' order: half see-through at the top right and wholly at
    // the bottom right, where a type without alpha would show the colours instead of the face.
    std::array<int, 4> alphas;
};

constexpr std::array<int, 4> kOpaque{255, 255, 255, 255};
constexpr std::array<int, 4> kSeeThrough{255, 128, 255, 0};
const CopiedPicture kAlpha4MP{"Alpha4MP", {2560, 1600}, kSeeThrough};
const CopiedPicture kPhoto48MP{"Photo48MP", {8000, 6000}, kOpaque};
const CopiedPicture kAlpha48MP{"Alpha48MP", {8000, 6000}, kSeeThrough};

struct Row {
    Compositor compositor;
    Toolkit toolkit;
    CopiedPicture picture;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << Name(row.compositor) << " " << NameOf(row.toolkit) << " " << row.picture.name;
}

// Every owner on every compositor, with a see-through screenshot-sized picture: what differs
// between compositors is how the pipe reaches the program, not the picture's size. The largest
// pictures, where the toolkits take longest to answer, on mutter, whose relay is the longest way.
std::vector<Row> Rows()
{
    std::vector<Row> rows;
    for (Compositor compositor : {Compositor::Mutter, Compositor::KWin, Compositor::Sway})
        for (Toolkit toolkit : {Toolkit::Gtk3, Toolkit::Gtk4, Toolkit::Qt6})
            rows.push_back({compositor, toolkit, kAlpha4MP});
    for (Toolkit toolkit : {Toolkit::Gtk3, Toolkit::Gtk4, Toolkit::Qt6})
        for (const CopiedPicture& picture : {kPhoto48MP, kAlpha48MP})
            rows.push_back({Compositor::Mutter, toolkit, picture});
    return rows;
}

QColor OverFace(QColor colour, int alpha, QColor face)
{
    auto mix = [alpha](int over, int under) { return (over * alpha + under * (255 - alpha) + 127) / 255; };
    return QColor(mix(colour.red(), face.red()), mix(colour.green(), face.green()), mix(colour.blue(), face.blue()));
}

// A large picture takes a toolkit seconds to load and to encode, more under a sanitizer on a
// loaded machine; these bounds only tell slowness from a hang.
constexpr auto kOwnerStart = 120s;
constexpr auto kPictureBound = 150s;

// The owner's window, found as what turned light on the empty output once it has settled. Mutter
// draws its pointer into the output, and on a loaded machine the pointer may still show where the
// last click left it, and the desktop still be fading in when the empty output was taken.
QRect WaitForOwnerWindow(const CompositorSession& compositor, const QImage& empty)
{
    QImage previous;
    const QImage shot = compositor.WaitForShot(
        [&](const QImage& s) {
            const bool settled = s == previous;
            previous = s;
            const QRect window = NewWindowBox(empty, s);
            return settled && window.width() >= 100 && window.height() >= 80;
        },
        kOwnerStart);
    return NewWindowBox(empty, shot);
}

// The protocol log is long: its end tells what went wrong.
std::string Tail(const std::string& log)
{
    return log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
}

class RealOwnerWayland : public testing::TestWithParam<Row> {};

TEST_P(RealOwnerWayland, ShowsThePictureExactly)
{
    const Row& row = GetParam();
    ScratchDir scratch;
    // A PNG, which every toolkit reads with straight alpha; barely compressed, so quick to write.
    const std::filesystem::path file = scratch / "copied.png";
    systemtest::MakeNoisyQuadrantPicture(file, row.picture.size, row.picture.alphas, systemtest::PngCompression::Least);
    CompositorSession compositor(scratch, row.compositor);
    ASSERT_TRUE(compositor.Ready()) << compositor.Log();

    // The owner comes first and takes the clipboard with a click on its window; the program's
    // window then maps above it, so nothing of the owner's covers the picture.
    compositor.ParkPointer();
    const QImage empty = compositor.Shot();
    EnvironmentChanges environment = compositor.ClientEnvironment();
    // GTK picks Wayland by itself without DISPLAY; said outright, so it never falls back to X.
    environment["GDK_BACKEND"] = "wayland";
    // No accessibility bus runs here; GTK 3 would wait for one.
    environment["NO_AT_BRIDGE"] = "1";
    ChildProcess owner(OwnerCommand(row.toolkit, file), scratch / "owner", environment);
    // Nested mutter on a loaded machine may show a new window for a moment where it does not
    // stay, or lose a click on a window that has just mapped: the owner's window is found again
    // and clicked until the owner says it holds the clipboard.
    bool ready = false;
    std::ostringstream clicks;
    for (int click = 0; click < 6 && !ready && owner.Running(); ++click) {
        const QRect ownerWindow = WaitForOwnerWindow(compositor, empty);
        ASSERT_TRUE(ownerWindow.isValid()) << "the owner's window never showed: " << owner.Errors();
        compositor.Click(ownerWindow.center());
        compositor.ParkPointer();
        clicks << " (" << ownerWindow.center().x() << "," << ownerWindow.center().y() << ")";
        ready = owner.WaitForOutput("ready", 5s);
    }
    ASSERT_TRUE(ready) << "the owner did not take the clipboard; clicked at" << clicks.str()
                       << (owner.Running() ? "" : ", and the owner has ended") << ": " << owner.Errors();

    ProgramOnCompositor program(scratch, compositor);
    ASSERT_TRUE(program.Ready()) << "no main window with its two buttons";
    // The selection reaches a client only while it has the keyboard focus.
    ASSERT_TRUE(program.Focus());
    const QRect client = program.Client();
    const QColor face(program.StartShot().pixel(client.topLeft()));

    std::array<QColor, 4> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = OverFace(kQuadrantColours[i], row.picture.alphas[i], face);
    const auto showsPicture = [&](const QImage& s) {
        return systemtest::ShowsQuadrants(s.copy(client), row.picture.size, face, 12, systemtest::Buttons(), colours);
    };
    program.PressShow();
    const QImage shot = compositor.WaitForShot([&](const QImage& s) { return bool(showsPicture(s)); }, kPictureBound);
    EXPECT_TRUE(showsPicture(shot));
    EXPECT_FALSE(LogShowsBox(program.Log())) << "a message box came";
    EXPECT_TRUE(program.Running()) << "the program's protocol log ends: " << Tail(program.Log());
    EXPECT_TRUE(owner.Running()) << "the owner gave up the clipboard: " << owner.Errors();
    owner.Signal(SIGKILL);
    owner.WaitForExit(5s);
}

INSTANTIATE_TEST_SUITE_P(Owners, RealOwnerWayland, testing::ValuesIn(Rows()), [](const auto& info) {
    return Name(info.param.compositor) + "_" + NameOf(info.param.toolkit) + "_" + info.param.picture.name;
});

} // namespace
} // namespace clipview::waylandtest
