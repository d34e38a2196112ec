// SPDX-License-Identifier: MIT
// The window while the clipboard is read: the message loop runs through every long wait.
#include "ClipboardWait.h"

#include "Exception.h"
#include "TransferClock.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace clipview::qt {

using transfer::MillisecondsUntil;

namespace {

using Clock = std::chrono::steady_clock;

// Most answers come within moments, and a poll costs less than a turn of the loop; a read that
// ends this soon also handles no other event before its picture shows. Past it, the loop runs
// at least this often, however steadily the data moves.
constexpr auto kQuiet = std::chrono::milliseconds(100);

int loopsRunning = 0;

// Input is dropped while a wait runs the loop, as a modal box drops it; closing the window,
// painting it and the desktop's pings go on.
class HeldInput : public QObject {
public:
    HeldInput()
    {
        QCoreApplication::instance()->installEventFilter(this);
        ++loopsRunning;
    }
    ~HeldInput() override
    {
        --loopsRunning;
        QCoreApplication::instance()->removeEventFilter(this);
    }
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

ClipboardWait::ClipboardWait() : loopRan_(Clock::now())
{
    OpenWindowSystem();
}

bool ClipboardWait::Readable(int fd, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const Clock::time_point quietEnds = loopRan_ + kQuiet;
    if (Clock::now() < quietEnds) {
        if (transfer::PollWait().Readable(fd, MillisecondsUntil(std::min(quietEnds, deadline))))
            return true;
        if (Clock::now() >= deadline)
            return false;
    }
    return ReadableWithinLoop(fd, deadline);
}

bool ClipboardWait::ReadableWithinLoop(int fd, Clock::time_point deadline)
{
    enum class Outcome { WindowClosed, Readable, TimedOut } outcome = Outcome::WindowClosed;
    QEventLoop loop;
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        outcome = Outcome::Readable;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        outcome = Outcome::TimedOut;
        loop.quit();
    });
    timer.start(MillisecondsUntil(deadline));
    if (!busyCursor_)
        busyCursor_.emplace();
    {
        const HeldInput held;
        // Ended early, with neither outcome, when the program quits: its window was closed.
        loop.exec();
    }
    loopRan_ = Clock::now();
    if (outcome == Outcome::WindowClosed)
        throw EClipboardException("the window was closed during the read");
    return outcome == Outcome::Readable;
}

bool InputHeldBack()
{
    return loopsRunning > 0;
}

} // namespace clipview::qt
