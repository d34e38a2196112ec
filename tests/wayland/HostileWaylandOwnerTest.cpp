// SPDX-License-Identifier: MIT
// Hostile clipboard owners on weston, where the program reads through Qt's offer: an owner that
// falls silent, one that never stops sending, and one that dies half-way each end in the message
// within the read's limits, and the picture shown before stays.
#include "ClipviewWindow.h"
#include "PictureFiles.h"
#include "ProgramOnCompositor.h"
#include "ScreenSearch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace clipview::waylandtest {
namespace {

using systemtest::kShowButton;

struct HostileOwner {
    const char* name;
    // What wl-copy's `cat` does when asked to send the picture, named "$1".
    const char* send;
};

void PrintTo(const HostileOwner& owner, std::ostream* out)
{
    *out << owner.name;
}

const HostileOwner kOwners[] = {
    {"silent", "exec sleep 60"},
    {"endless", "exec /bin/cat \"$1\" /dev/zero"},
    {"dying", "head -c 200 \"$1\"; kill -9 $PPID"},
};

// wl-copy runs `cat` with no argument to take its input and with the file to send it. Weston
// keeps a copy of every new selection and reads it first, and wl-copy answers one send at a time,
// so the first send is honest and only those after it, the program's, turn hostile.
std::filesystem::path WriteHostileCat(const ScratchDir& scratch, const HostileOwner& owner)
{
    const std::filesystem::path folder = scratch / "hostile-bin";
    std::filesystem::create_directory(folder);
    const std::filesystem::path script = folder / "cat";
    std::ofstream(script) << "#!/bin/sh\n[ $# -eq 0 ] && exec /bin/cat\n"
                          << "mkdir \"$0.sent\" 2>/dev/null && exec /bin/cat \"$1\"\n"
                          << "echo hostile >> \"$0.log\"\n"
                          << owner.send << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return folder;
}

class HostileOwnerOnWeston : public testing::TestWithParam<HostileOwner> {};

TEST_P(HostileOwnerOnWeston, GetsTheMessageAndKeepsThePicture)
{
    ScratchDir scratch;
    CompositorSession compositor(scratch, Compositor::Weston);
    ASSERT_TRUE(compositor.Ready()) << compositor.Log();
    EnvironmentChanges environment = compositor.ClientEnvironment();
    environment["WAYLAND_DEBUG"] = "1";
    ChildProcess program({CLIPVIEW_EXECUTABLE}, scratch / "clipview", environment);
    const Started start = WaitForMainWindow(compositor);
    ASSERT_TRUE(start.client.isValid()) << "no main window with its two buttons";

    const QSize pictureSize(300, 170);
    const std::filesystem::path picture = scratch / "quadrants.png";
    systemtest::MakeQuadrantPicture(picture, pictureSize);
    const QRect expected = ExpectedPlace(start.client, pictureSize);
    {
        ASSERT_TRUE(FocusProgram(compositor, start.client, program));
        ChildProcess owner(WlCopyCommand(picture), scratch / "good-owner", OwnerEnvironment(compositor));
        ASSERT_TRUE(WaitForSelectionTaken(owner));
        ASSERT_TRUE(FocusProgram(compositor, start.client, program));
        compositor.Click(start.client.topLeft() + kShowButton.center());
        compositor.ParkPointer();
        const QImage shown = compositor.WaitForShot(
            [&](const QImage& s) { return BoundingBox(s, start.client, IsPictureColour) == expected; });
        ASSERT_EQ(BoundingBox(shown, start.client, IsPictureColour), expected) << "the good picture first";
    }

    EnvironmentChanges ownerEnvironment = OwnerEnvironment(compositor);
    const std::filesystem::path hostileBin = WriteHostileCat(scratch, GetParam());
    ownerEnvironment["PATH"] = hostileBin.string() + ":/usr/bin:/bin";
    ASSERT_TRUE(FocusProgram(compositor, start.client, program));
    ChildProcess owner(WlCopyCommand(picture), scratch / "hostile-owner", ownerEnvironment);
    ASSERT_TRUE(WaitForSelectionTaken(owner));
    ASSERT_TRUE(FocusProgram(compositor, start.client, program));
    compositor.Click(start.client.topLeft() + kShowButton.center());
    compositor.ParkPointer();

    // Ten seconds is the longest a read may take; the rest is room for a slow machine.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!LogShowsBox(program.Errors()) && program.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(LogShowsBox(program.Errors())) << "no message box; program " << (program.Running() ? "running" : "gone");
    EXPECT_TRUE(std::filesystem::exists(hostileBin / "cat.log")) << "the program's read never met the hostile owner";

    systemtest::PressReturn();
    const QImage after = compositor.WaitForShot([&](const QImage& s) {
        return !LogShowsBox(program.Errors()) || BoundingBox(s, start.client, IsPictureColour) == expected;
    });
    EXPECT_EQ(BoundingBox(after, start.client, IsPictureColour), expected) << "the picture shown before";
    EXPECT_TRUE(program.Running());
}

INSTANTIATE_TEST_SUITE_P(Owners, HostileOwnerOnWeston, testing::ValuesIn(kOwners),
                         [](const testing::TestParamInfo<HostileOwner>& info) { return std::string(info.param.name); });

} // namespace
} // namespace clipview::waylandtest
