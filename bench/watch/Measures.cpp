// SPDX-License-Identifier: MIT
#include "Measures.h"

#include "Placement.h"
#include "PictureRows.h"
#include "ProbePoint.h"
#include "WarmMemory.h"

#include <cstdio>
#include <stdexcept>
#include <thread>

namespace bench {

using namespace std::chrono_literals;

// Converts through a floating-point duration, so fractions survive: 1,500,000 ns comes back as
// 1.5, not 1.
double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The screen is held by reference and must outlive this object; the log path is moved in.
Measures::Measures(Screen& screen, std::string logPath, Clock::duration coldIdle)
    : screen_(screen), logPath_(std::move(logPath)), coldIdle_(coldIdle)
{
}

// The window goes with its process; until then its button would answer the next start's wait.
// The pointer is parked off every window, or the next one would open with a hovered button.
void Measures::WaitUntilGone(const Program& program)
{
    screen_.MovePointer(kParkX, kParkY);
    // After 5 s this returns without an error, so a screen that merely happens to show the
    // button's colour delays the next start but does not block it.
    const auto deadline = Clock::now() + 5s;
    while (screen_.Pixel(kButtonFaceX, kButtonFaceY) == program.buttonColour &&
           Clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
}

// Has to run before Launch or Click for the same program, since both wait for the colour stored
// here.
void Measures::LearnButtonColour(Program& program)
{
    screen_.MovePointer(kParkX, kParkY);
    // Read before the child starts; a later reading could already contain the new window and
    // nothing would then count as a change.
    const std::uint32_t before = screen_.Pixel(kButtonFaceX, kButtonFaceY);
    Child child(program.argv, logPath_);
    const auto deadline = Clock::now() + 20s;
    while (screen_.WindowOf(child.Pid()) == 0) {
        // The 20 s deadline covers both loops together: finding the window and seeing its colour
        // settle. A child that exits early ends the wait at once.
        if (Clock::now() > deadline || !child.Running())
            throw std::runtime_error(program.name + " showed no window");
        std::this_thread::sleep_for(10ms);
    }
    // The window exists before it is painted: its button's colour is the first one that differs
    // from the screen before and then holds for a tenth of a second.
    std::uint32_t seen = before;
    // Any change restarts the clock. If the pixel turns white at 0 ms and grey at 40 ms, grey is
    // accepted from 140 ms on; a return to the colour from before is not accepted however long it
    // holds.
    auto heldSince = Clock::now();
    for (;;) {
        const std::uint32_t now = screen_.Pixel(kButtonFaceX, kButtonFaceY);
        if (now != seen) {
            seen = now;
            heldSince = Clock::now();
        } else if (seen != before && Clock::now() - heldSince >= 100ms) {
            break;
        }
        if (Clock::now() > deadline)
            throw std::runtime_error(program.name + "'s window left the screen unchanged");
        std::this_thread::sleep_for(10ms);
    }
    // Stored before WaitUntilGone, which compares the screen with it.
    program.buttonColour = seen;
    child.Stop();
    WaitUntilGone(program);
}

std::optional<double> Measures::Launch(const Program& program)
{
    WaitUntilGone(program);
    // Taken before the child is created, so creating the process is part of the measured time.
    const auto start = Clock::now();
    Child child(program.argv, logPath_);
    const auto painted =
        screen_.WaitForPixel(kButtonFaceX, kButtonFaceY, program.buttonColour, start + 20s);
    // Stopping and waiting come before the result is checked, so a start that timed out is cleared
    // away too.
    child.Stop();
    WaitUntilGone(program);
    if (!painted)
        return std::nullopt;
    return Milliseconds(*painted - start);
}

std::optional<double> Measures::TimeResize(xcb_window_t window, WindowSize size,
                                           int pictureWidth, int pictureHeight)
{
    // Placed for the new size, not the current one, because the wait below looks where the bottom
    // edge will be after the resize.
    const clipview::PlacementRect place =
        clipview::PlacePicture(pictureWidth, pictureHeight, size.width, size.height);
    const auto sent = screen_.Resize(window, size.width, size.height);
    // Two pixels above the bottom edge, at the left: inside the edge band at every size tried,
    // and never under a button.
    const auto shown = screen_.WaitForPixel(4, place.top + place.height - 2, kEdgeColour, sent + 10s);
    // The time is already taken, so this pause lets the window settle before the next resize
    // without adding to the result.
    std::this_thread::sleep_for(30ms);
    if (!shown)
        return std::nullopt;
    return Milliseconds(*shown - sent);
}

ClickSession Measures::Click(const Program& program, MemoryState state, const Picture& picture,
                             const std::vector<WindowSize>& resizes)
{
    ClickSession session;
    const ClientPoint probe = ProbePoint(picture.width, picture.height);
    WaitUntilGone(program);
    Child child(program.argv, logPath_);
    if (!screen_.WaitForPixel(kButtonFaceX, kButtonFaceY, program.buttonColour, Clock::now() + 20s)) {
        std::fprintf(stderr, "%s: its window did not show within 20 s\n", program.name.c_str());
        return session;
    }
    std::this_thread::sleep_for(150ms);
    // With the colour already there, the wait after the click would end on its first look and
    // report almost no time.
    if (NearColour(screen_.Pixel(probe.x, probe.y), picture.probeColour, kProbeTolerance))
        throw std::runtime_error("the probe colour is on screen before the click");
    if (state == MemoryState::Warm)
        WarmFreeMemory();
    else
        std::this_thread::sleep_for(coldIdle_);
    // Read after the warming or the idle wait and just before the click, so it can be set against
    // the reading taken once the picture shows.
    session.idleMemory = child.Memory();
    const auto clicked = screen_.Click(kButtonMiddleX, kButtonMiddleY);
    const auto shown =
        screen_.WaitForPixel(probe.x, probe.y, picture.probeColour, clicked + 60s, kProbeTolerance);
    if (!shown) {
        std::fprintf(stderr, "%s: no picture within 60 s\n", program.name.c_str());
        // clickMs stays empty, which is how the caller tells a timeout from a measured click.
        return session;
    }
    session.clickMs = Milliseconds(*shown - clicked);
    screen_.MovePointer(kParkX, kParkY);
    std::this_thread::sleep_for(300ms);
    session.memory = child.Memory();
    if (!resizes.empty()) {
        const xcb_window_t window = screen_.WindowOf(child.Pid());
        // Adds one entry per size in the order given; a resize that timed out keeps its place as
        // nullopt.
        for (const WindowSize& size : resizes)
            session.resizeMs.push_back(TimeResize(window, size, picture.width, picture.height));
    }
    child.Stop();
    WaitUntilGone(program);
    return session;
}

} // namespace bench
