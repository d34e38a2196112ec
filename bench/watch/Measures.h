// SPDX-License-Identifier: MIT
// The timed sessions: a program started until its window's first pixels show, and a click on
// "Show pictures" until the picture's pixel shows, with memory and a resize series after it.
#pragma once

#include "Child.h"
#include "Pictures.h"
#include "Screen.h"

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::uint32_t buttonColour = 0; // learnt from a first start, see LearnButtonColour
};

struct WindowSize {
    int width;
    int height;
};

// What memory a click meets. Cold: nothing touched it for a while before the click, as after a
// pause, so what the program fills may first have to come back from the host. Warm: memory was
// touched just before the click (WarmFreeMemory), as on a desktop in steady use.
enum class MemoryState { Cold, Warm };

struct ClickSession {
    std::optional<double> clickMs; // nullopt: the picture never showed
    MemoryUse idleMemory; // the window's, just before the click
    MemoryUse memory;     // after the picture showed
    std::vector<std::optional<double>> resizeMs;
};

// Points on the 700 x 497 window: inside Button1, away from its text; the middle of Button1.
// The picture's probe block is looked for at ProbePoint.
inline constexpr int kButtonFaceX = 180, kButtonFaceY = 150;
inline constexpr int kButtonMiddleX = 168 + 361 / 2, kButtonMiddleY = 136 + 73 / 2;
// JPEG and WebP bring the probe's flat colour back a few levels off in each channel.
inline constexpr int kProbeTolerance = 8;
// Off every window, even at the largest resize (the screen is at least 1920 x 1080).
inline constexpr int kParkX = 1900, kParkY = 1060;

class Measures {
public:
    // coldIdle: how long a cold click waits, untouched, before it clicks.
    Measures(Screen& screen, std::string logPath, Clock::duration coldIdle);

    // Starts the program once, waits a second for its window to settle and keeps the colour of
    // its button face, which later starts wait for.
    void LearnButtonColour(Program& program);
    // Milliseconds from the start of the process to its button face on screen.
    std::optional<double> Launch(const Program& program);
    // Starts the program, brings memory to the state, reads its memory, clicks "Show pictures"
    // and times it until the picture's probe shows; then reads its memory again and times each
    // resize (to the picture's bottom edge redrawn) when asked.
    ClickSession Click(const Program& program, MemoryState state, const Picture& picture,
                       const std::vector<WindowSize>& resizes);

private:
    void WaitUntilGone(const Program& program);
    std::optional<double> TimeResize(xcb_window_t window, WindowSize size, int pictureWidth,
                                     int pictureHeight);

    Screen& screen_;
    std::string logPath_;
    Clock::duration coldIdle_;
};

double Milliseconds(Clock::duration duration);

} // namespace bench
