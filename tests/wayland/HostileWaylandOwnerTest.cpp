// SPDX-License-Identifier: MIT
// Hostile clipboard owners on every compositor: an owner that falls silent, one that never stops
// sending, and one that dies half-way each end in the message within the read's limits, and the
// picture shown before stays. The silent one holds the program for its whole answer deadline,
// during which the window must go on answering the compositor. Weston serves only Qt's offer, so
// there Qt's reading meets them; sway, mutter and KWin serve the program's own data device, whose
// reading meets them there.
#include "PictureFiles.h"
#include "ProgramOnCompositor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <regex>
#include <string_view>
#include <thread>
#include <tuple>

namespace clipview::waylandtest {
namespace {

struct HostileOwner {
    const char* name;
    // What wl-copy's `cat` does when asked to send the picture, named "$1", to the program.
    const char* send;
    // How long the message may take: only a silent owner makes the program wait for its 100 s
    // answer deadline; the others end the read within its ten-second limit or at once. The
    // bounds leave room for a slow machine and only tell the two apart.
    std::chrono::seconds messageBound;
};

void PrintTo(const HostileOwner& owner, std::ostream* out)
{
    *out << owner.name;
}

const HostileOwner kOwners[] = {
    // Holds its pipe open, unanswered, far past the program's answer deadline.
    {"silent", "exec sleep 1000", 200s},
    {"endless", "exec /bin/cat \"$1\" /dev/zero", 30s},
    {"dying", "head -c 200 \"$1\"; kill -9 $PPID", 30s},
};

bool IsSilent(const HostileOwner& owner)
{
    return std::string_view(owner.name) == "silent";
}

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

// Where in the program's protocol log the message box's toplevel got its title; npos before it.
std::size_t BoxAt(const std::string& log)
{
    return log.find(".set_title(\"clipview\")");
}

// The window stays alive while the program waits for a silent owner: once the owner has been
// asked to send, a click on the window has the compositor send pointer events, which the program
// dispatches (and drops) before the deadline brings the box. Mutter also pings a window that is
// clicked, to tell whether it hangs, and the program answers before the box; sway and KWin send
// no ping then. A loop blocked in the wait would take in the events only after the deadline,
// once the box has been made.
testing::AssertionResult AnswersWhileWaiting(const ProgramOnCompositor& program, const CompositorSession& compositor,
                                             Compositor kind, const std::filesystem::path& askedLog,
                                             std::chrono::seconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!std::filesystem::exists(askedLog)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return testing::AssertionFailure() << "the silent owner was never asked to send";
        std::this_thread::sleep_for(50ms);
    }
    // The program asked for the picture before the owner was asked: everything the log holds after
    // the request happened during the wait.
    const std::size_t asked = program.Log().rfind(".receive(");
    if (asked == std::string::npos)
        return testing::AssertionFailure() << "no receive request in the program's log";
    compositor.Click(program.Client().bottomLeft() + QPoint(20, -20));
    compositor.ParkPointer();
    // Events, unlike requests, are logged as "] name@id.event(".
    const std::regex button(R"(\] wl_pointer@\d+\.button\()");
    std::string log;
    std::smatch clicked;
    while (true) {
        log = program.Log();
        const std::string during = log.substr(asked);
        if (std::regex_search(during, clicked, button) || BoxAt(log) != std::string::npos)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            return testing::AssertionFailure() << "the click during the wait never reached the program: "
                                                 << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        std::this_thread::sleep_for(50ms);
    }
    const std::size_t box = BoxAt(log);
    const std::string during = log.substr(asked, box == std::string::npos ? std::string::npos : box - asked);
    if (!std::regex_search(during, clicked, button))
        return testing::AssertionFailure() << "the program took in the click only once the message box had come";
    // Each ping the compositor sent during the wait is answered with its serial, still before the box.
    const std::regex ping(R"(\] xdg_wm_base@(\d+)\.ping\((\d+)\))");
    int pings = 0;
    for (auto it = std::sregex_iterator(during.begin(), during.end(), ping); it != std::sregex_iterator(); ++it) {
        const std::string pong = "-> xdg_wm_base@" + (*it)[1].str() + ".pong(" + (*it)[2].str() + ")";
        if (during.find(pong, std::size_t(it->position(0))) == std::string::npos)
            return testing::AssertionFailure() << "no " << pong << " before the message box";
        ++pings;
    }
    if (kind == Compositor::Mutter && pings == 0)
        return testing::AssertionFailure() << "mutter sent no ping after the click";
    return testing::AssertionSuccess();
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
    // On weston the reading is Qt's, which gives up after a second of silence whatever the
    // program allows: the wait is too short to be seen there.
    if (IsSilent(hostile) && kind != Compositor::Weston) {
        EXPECT_TRUE(AnswersWhileWaiting(program, compositor, kind, hostileBin / "cat.log", hostile.messageBound));
    }

    // Once the box has gone the screen is as it was before the click, picture and all.
    EXPECT_TRUE(program.MessageComesAndGoes(shown, nullptr, hostile.messageBound));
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
