// SPDX-License-Identifier: MIT
// Hostile clipboard owners on every compositor: an owner that falls silent, one that never stops
// sending, and one that dies half-way each end in the message within the read's limits, and the
// picture shown before stays. Weston serves only Qt's offer, so there Qt's reading meets them;
// sway, mutter and KWin serve the program's own data device, whose reading meets them there.
#include "PictureFiles.h"
#include "ProgramOnCompositor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <tuple>

namespace clipview::waylandtest {
namespace {

struct HostileOwner {
    const char* name;
    // What wl-copy's `cat` does when asked to send the picture, named "$1", to the program.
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

// wl-copy runs `cat` with no argument to take its input and with the file to send it. A
// compositor may read a new selection itself (weston keeps a copy of each), and mutter passes
// every transfer through a pipe of its own, so who reads cannot be told from the pipe: the owner
// sends honestly until the test arms it, just before the program's click, and wl-copy answers
// one send at a time.
std::filesystem::path WriteHostileCat(const ScratchDir& scratch, const HostileOwner& owner)
{
    const std::filesystem::path folder = scratch / "hostile-bin";
    std::filesystem::create_directory(folder);
    const std::filesystem::path script = folder / "cat";
    std::ofstream(script) << "#!/bin/sh\n[ $# -eq 0 ] && exec /bin/cat\n"
                          << "[ -e \"$0.armed\" ] || exec /bin/cat \"$1\"\n"
                          << "echo hostile >> \"$0.log\"\n"
                          << owner.send << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return folder;
}

class HostileOwnerOn : public testing::TestWithParam<std::tuple<Compositor, HostileOwner>> {};

TEST_P(HostileOwnerOn, GetsTheMessageAndKeepsThePicture)
{
    const auto& [kind, hostile] = GetParam();
    ScratchDir scratch;
    CompositorSession compositor(scratch, kind);
    ASSERT_TRUE(compositor.Ready()) << compositor.Log();
    ProgramOnCompositor program(scratch, compositor);
    ASSERT_TRUE(program.Ready()) << "no main window with its two buttons";

    const QSize pictureSize(300, 170);
    const std::filesystem::path picture = scratch / "quadrants.png";
    systemtest::MakeQuadrantPicture(picture, pictureSize);
    std::unique_ptr<ChildProcess> goodOwner;
    ASSERT_TRUE(program.Copy(picture, "image/png", goodOwner));
    program.PressShow();
    QImage shown;
    ASSERT_TRUE(program.ShowsPicture(pictureSize, shown)) << "the good picture first";

    const std::filesystem::path hostileBin = WriteHostileCat(scratch, hostile);
    std::unique_ptr<ChildProcess> owner;
    ASSERT_TRUE(program.Copy(picture, "image/png", owner, {{"PATH", hostileBin.string() + ":/usr/bin:/bin"}}));
    std::ofstream(hostileBin / "cat.armed");
    program.PressShow();

    // Ten seconds is the longest a read may take; MessageComesAndGoes leaves room for a slow
    // machine. Once the box has gone the screen is as it was before the click, picture and all.
    EXPECT_TRUE(program.MessageComesAndGoes(shown));
    EXPECT_TRUE(std::filesystem::exists(hostileBin / "cat.log")) << "the hostile owner was never asked to send";
    QImage after;
    EXPECT_TRUE(program.ShowsPicture(pictureSize, after)) << "the picture shown before";
    EXPECT_TRUE(program.Running());

    // Both reads went through the offer the compositor serves: Qt's on weston, ours elsewhere,
    // where a failed read of ours must not fall back to Qt's.
    const Reads reads = PictureReads(program.Log());
    if (kind == Compositor::Weston) {
        EXPECT_GE(reads.qts, 2);
    } else {
        EXPECT_GE(reads.ours, 2);
        EXPECT_EQ(reads.qts, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, HostileOwnerOn,
    testing::Combine(testing::Values(Compositor::Weston, Compositor::Sway, Compositor::Mutter, Compositor::KWin),
                     testing::ValuesIn(kOwners)),
    [](const auto& info) { return Name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name; });

} // namespace
} // namespace clipview::waylandtest
