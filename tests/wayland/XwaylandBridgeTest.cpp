// SPDX-License-Identifier: MIT
// The clipboard across the Xwayland bridge of mutter and KWin, both ways: a picture that an X11
// owner holds on the compositor's Xwayland is shown by the program on Wayland, read through its
// own data device, and one that wl-copy holds is shown by the program as an X11 client of that
// Xwayland, where it reads the X11 clipboard itself.
#include "PictureFiles.h"
#include "ProgramOnCompositor.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>
#include <tuple>

namespace clipview::waylandtest {
namespace {

struct Bridge {
    const char* name;
    // Where the program runs; the owner is on the other side.
    Platform program;
};

void PrintTo(const Bridge& bridge, std::ostream* out)
{
    *out << bridge.name;
}

const Bridge kBridges[] = {
    {"X11OwnerToWaylandProgram", Platform::Wayland},
    {"WaylandOwnerToX11Program", Platform::Xwayland},
};

// Polls a listing until it names the item.
bool WaitUntilListed(const std::function<CommandResult()>& list, const std::string& item)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (list().output.find(item) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

bool X11ClipboardOffers(const CompositorSession& compositor, const std::string& type)
{
    return WaitUntilListed(
        [&] { return compositor.RunX11Client({"/usr/bin/xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, 5s); },
        type);
}

// An X11 program that has the focus while a picture is copied from it, as a user copies: KWin
// offers the X11 clipboard to Wayland clients only when it was taken from the active window.
// xlogo stands for that program, placed in the output's far corner where it covers nothing of
// the program's window, and xclip owns the clipboard.
struct X11Owner {
    std::unique_ptr<ChildProcess> window;
    std::unique_ptr<ChildProcess> owner;
};

testing::AssertionResult CopyOnXwayland(const ScratchDir& scratch, const CompositorSession& compositor,
                                        const std::filesystem::path& file, const std::string& type, X11Owner& x11)
{
    const EnvironmentChanges environment = compositor.X11ClientEnvironment();
    x11.window = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/xlogo", "-geometry", "100x100+1050+750"},
                                                scratch / "xlogo", environment);
    if (!WaitUntilListed([&] { return compositor.RunX11Client({"/usr/bin/xdotool", "getactivewindow", "getwindowname"}); },
                         "xlogo"))
        return testing::AssertionFailure() << "xlogo never became the active window";
    x11.owner = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/xclip", "-quiet", "-selection", "clipboard", "-t", type, "-i", file.string()},
        scratch / "xclip", environment);
    if (!X11ClipboardOffers(compositor, type))
        return testing::AssertionFailure() << "xclip never owned the X11 clipboard";
    if (!WaitUntilListed([&] { return compositor.RunClient({"/usr/bin/wl-paste", "--list-types"}, 5s); }, type))
        return testing::AssertionFailure() << "the compositor never offered the X11 clipboard to Wayland clients";
    return testing::AssertionSuccess();
}

class XwaylandBridgeOn : public testing::TestWithParam<std::tuple<Compositor, Bridge>> {};

TEST_P(XwaylandBridgeOn, ShowsThePictureCopiedOnTheOtherSide)
{
    const auto& [kind, bridge] = GetParam();
    ScratchDir scratch;
    CompositorSession compositor(scratch, kind, Xwayland::On);
    ASSERT_TRUE(compositor.Ready()) << compositor.Log();
    ProgramOnCompositor program(scratch, compositor, bridge.program);
    ASSERT_TRUE(program.Ready()) << "no main window with its two buttons; stderr: " << program.Log().substr(0, 2000);

    // Taller than the client area's shape, so it fills the height and leaves the right free.
    const QSize pictureSize(240, 320);
    const std::filesystem::path picture = scratch / "quadrants.png";
    systemtest::MakeQuadrantPicture(picture, pictureSize);
    X11Owner x11Owner;
    std::unique_ptr<ChildProcess> waylandOwner;
    if (bridge.program == Platform::Wayland) {
        ASSERT_TRUE(CopyOnXwayland(scratch, compositor, picture, "image/png", x11Owner));
        ASSERT_TRUE(program.Focus());
    } else {
        // The compositor hands an X11 client the Wayland clipboard once its window is active.
        ASSERT_TRUE(program.Copy(picture, "image/png", waylandOwner));
        ASSERT_TRUE(X11ClipboardOffers(compositor, "image/png")) << "the compositor never offered wl-copy's picture on X11";
    }
    program.PressShow();
    QImage shot;
    EXPECT_TRUE(program.ShowsPicture(pictureSize, shot));
    EXPECT_TRUE(program.Running());
    if (bridge.program == Platform::Wayland) {
        const Reads reads = PictureReads(program.Log());
        EXPECT_GE(reads.ours, 1);
        EXPECT_EQ(reads.qts, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Compositors, XwaylandBridgeOn,
                         testing::Combine(testing::Values(Compositor::Mutter, Compositor::KWin), testing::ValuesIn(kBridges)),
                         [](const auto& info) { return Name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name; });

} // namespace
} // namespace clipview::waylandtest
