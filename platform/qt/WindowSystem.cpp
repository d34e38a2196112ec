// SPDX-License-Identifier: MIT
// The connection to the window system, and the last guard of the message loop.
#include "WindowSystem.h"

#include "Accessible.h"
#include "WaylandClipboard.h"
#include "WindowIcon.h"

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <unistd.h>

namespace clipview::qt {
namespace {

// Qt's own last line of defence: a failure that still reaches the event dispatcher is handled
// like any other, and the loop goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        RunAndCatch([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

// The name of the argument list, the desktop entry and the no-display line.
constexpr char kProgramName[] = "clipview";

// The argument list Qt sees: the program's name only, so no command-line option changes it. Qt
// takes the strings as writable, so the name is a copy.
int argumentCount = 1;
std::string programName = kProgramName;
char* arguments[] = {programName.data(), nullptr};

std::unique_ptr<GuardedApplication> application;
// Function-local, so the layer above may set them while statics are still being constructed.
std::function<void(std::exception_ptr)>& FailureHandler()
{
    static std::function<void(std::exception_ptr)> handler;
    return handler;
}
std::function<void()>& ShutdownHook()
{
    static std::function<void()> hook;
    return hook;
}

bool opening = false;
bool quitting = false;
QtMessageHandler previousHandler = nullptr;

std::string QuotedEnvironmentValue(const char* variable)
{
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        return "not set";
    std::string quoted = "'";
    return quoted.append(value).append("'");
}

// While connecting, Qt's chatter is held back and its fatal "no platform plugin" becomes our
// one clear line and a plain exit instead of an abort with a core dump.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!opening) {
        previousHandler(type, context, message);
        return;
    }
    if (type == QtFatalMsg) {
        std::string line = kProgramName;
        line.append(": cannot connect to a window system (X display ")
            .append(QuotedEnvironmentValue("DISPLAY"))
            .append(", Wayland socket ")
            .append(QuotedEnvironmentValue("WAYLAND_DISPLAY"))
            .append(")\n");
        ssize_t written = write(STDERR_FILENO, line.data(), line.size());
        static_cast<void>(written);
        _exit(1);
    }
}

// At exit, objects local to the main thread go before any static one, so this ends the windows
// and Qt's application object while Qt's own statics are still alive.
struct Lifetime {
    ~Lifetime()
    {
        if (ShutdownHook())
            ShutdownHook()();
        CloseWindowSystem();
    }
};

} // namespace

void SetFailureHandler(std::function<void(std::exception_ptr)> handler)
{
    FailureHandler() = std::move(handler);
}

void SetShutdownHook(std::function<void()> hook)
{
    ShutdownHook() = std::move(hook);
}

void HandleFailure(std::exception_ptr failure) noexcept
{
    if (FailureHandler())
        FailureHandler()(std::move(failure));
}

void OpenWindowSystem()
{
    if (application != nullptr)
        return;
    previousHandler = qInstallMessageHandler(FilterMessages);
    opening = true;
    application = std::make_unique<GuardedApplication>(argumentCount, arguments);
    opening = false;
    thread_local Lifetime lifetime;
    static_cast<void>(lifetime);
    // The window class and the Wayland app id are the id the desktop entry is named by, so a
    // desktop matches the window to its entry and icon.
    QGuiApplication::setApplicationName(CLIPVIEW_APP_ID);
    QGuiApplication::setDesktopFileName(CLIPVIEW_APP_ID);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibleFactory();
    SetWindowIconAfterFirstPaint();
    StartWaylandSelection();
}

void CloseWindowSystem()
{
    StopWaylandSelection();
    application.reset();
}

void RunEventLoop()
{
    OpenWindowSystem();
    QApplication::exec();
}

void QuitEventLoop()
{
    quitting = true;
    QApplication::quit();
}

bool EventLoopQuitting()
{
    return quitting;
}

bool RunsOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

ScreenSize LargestScreen()
{
    // A window dragged across screens side by side can be wider than any one of them.
    QSize largest;
    QRect desktop;
    qreal finestRatio = 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        largest = largest.expandedTo(screen->size() * screen->devicePixelRatio());
        desktop = desktop.united(screen->geometry());
        finestRatio = std::max(finestRatio, screen->devicePixelRatio());
    }
    largest = largest.expandedTo(desktop.size() * finestRatio);
    return {largest.width(), largest.height()};
}

void ReleaseMouseGrab()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

} // namespace clipview::qt
