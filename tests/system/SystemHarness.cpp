// SPDX-License-Identifier: MIT
// Driving real programs on the test's own X server through xdotool, xwininfo, xprop, import and
// xclip, each run by its full path with a time limit.
#include "SystemHarness.h"

#include <QColor>
#include <QRect>

#include <csignal>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

namespace clipview::systemtest {
namespace {

const ScratchDir& HelperOutput()
{
    static const ScratchDir folder;
    return folder;
}

std::vector<WindowId> ParseIds(const std::string& text)
{
    std::vector<WindowId> ids;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            ids.push_back(std::stoul(line));
    return ids;
}

std::string Id(WindowId window)
{
    return std::to_string(window);
}

// Names here are plain words; anything special would break the anchored pattern.
std::string ExactNamePattern(const std::string& name)
{
    std::string pattern = "^";
    return pattern.append(std::regex_replace(name, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)")).append("$");
}

bool IsText(QRgb pixel)
{
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

} // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, std::chrono::seconds limit)
{
    static int counter = 0;
    ChildProcess process(argv, HelperOutput() / ("helper" + std::to_string(++counter)));
    std::optional<ExitStatus> status = process.WaitForExit(limit);
    if (!status) {
        process.Signal(SIGKILL);
        status = process.WaitForExit(5s);
    }
    CommandResult result{status.value_or(ExitStatus{}), process.Output(), process.Errors()};
    std::filesystem::remove(HelperOutput() / ("helper" + std::to_string(counter) + ".out"));
    std::filesystem::remove(HelperOutput() / ("helper" + std::to_string(counter) + ".err"));
    return result;
}

std::optional<WindowId> WaitForWindow(const std::string& name, std::chrono::seconds limit)
{
    // xdotool's --sync can wait forever, so timeout bounds it; and a window that goes away while
    // it looks (a BadWindow error) ends its search early, so it searches again while time is left.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
        if (left <= 0s)
            return std::nullopt;
        const CommandResult found = RunCommand({"/usr/bin/timeout", std::to_string(left.count()), "/usr/bin/xdotool",
                                                "search", "--sync", "--onlyvisible", "--name", ExactNamePattern(name)},
                                               left + 5s);
        const std::vector<WindowId> ids = ParseIds(found.output);
        if (!ids.empty())
            return ids.front();
        std::this_thread::sleep_for(50ms);
    }
}

std::vector<WindowId> VisibleWindows(const std::string& name)
{
    return ParseIds(
        RunCommand({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", ExactNamePattern(name)}).output);
}

bool WaitUntilNoWindow(const std::string& name, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!VisibleWindows(name).empty()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

QRect WindowGeometry(WindowId window)
{
    const std::string info = RunCommand({"/usr/bin/xwininfo", "-id", Id(window)}).output;
    auto field = [&info](const std::string& label) {
        std::smatch match;
        if (!std::regex_search(info, match, std::regex(label + R"(:\s+(-?\d+))")))
            return -1;
        return std::stoi(match[1]);
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

std::vector<QSize> WindowIconSizes(WindowId window)
{
    // The property is width, height and that many pixels, for each size; -len is in bytes.
    const std::string text =
        RunCommand({"/usr/bin/xprop", "-id", Id(window), "-len", "4000000", "-notype", "32c", "_NET_WM_ICON"}).output;
    std::vector<long> values;
    const std::regex number(R"(\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        values.push_back(std::stol(it->str()));
    std::vector<QSize> sizes;
    for (std::size_t at = 0; at + 2 <= values.size(); at += 2 + std::size_t(values[at] * values[at + 1]))
        sizes.emplace_back(int(values[at]), int(values[at + 1]));
    return sizes;
}

std::optional<WindowId> TransientFor(WindowId window)
{
    const std::string text = RunCommand({"/usr/bin/xprop", "-id", Id(window), "WM_TRANSIENT_FOR"}).output;
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(R"(window id # (0x[0-9a-fA-F]+))")))
        return std::nullopt;
    return std::stoul(match[1], nullptr, 16);
}

QSize ScreenSize()
{
    const std::string text = RunCommand({"/usr/bin/xdotool", "getdisplaygeometry"}).output;
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(R"((\d+) (\d+))")))
        return {};
    return {std::stoi(match[1]), std::stoi(match[2])};
}

void MovePointer(QPoint screenPoint)
{
    RunCommand({"/usr/bin/xdotool", "mousemove", std::to_string(screenPoint.x()), std::to_string(screenPoint.y())});
}

std::string WindowClass(WindowId window)
{
    const std::string text = RunCommand({"/usr/bin/xprop", "-id", Id(window), "WM_CLASS"}).output;
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(R"re(= "[^"]*", "([^"]*)")re")))
        return {};
    return match[1];
}

void Click(WindowId window, QPoint point)
{
    RunCommand({"/usr/bin/xdotool", "mousemove", "--window", Id(window), std::to_string(point.x()),
                std::to_string(point.y()), "click", "1"});
}

void PressReturn()
{
    RunCommand({"/usr/bin/xdotool", "key", "Return"});
}

QImage Screenshot(WindowId window)
{
    static int counter = 0;
    const std::filesystem::path file = HelperOutput() / ("shot" + std::to_string(++counter) + ".png");
    RunCommand({"/usr/bin/import", "-window", Id(window), file.string()});
    QImage image(QString::fromStdString(file.string()));
    std::filesystem::remove(file);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage WaitForShot(WindowId window, const std::function<bool(const QImage&)>& condition, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QImage shot = Screenshot(window);
    while (!condition(shot) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        shot = Screenshot(window);
    }
    return shot;
}

bool ResizeWindow(WindowId window, QSize size)
{
    RunCommand({"/usr/bin/xdotool", "windowsize", Id(window), std::to_string(size.width()),
                std::to_string(size.height())});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (WindowGeometry(window).size() != size) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

bool RequestClose(WindowId window)
{
    return RunCommand({CLIPVIEW_CLOSE_WINDOW, Id(window)}).status.code == 0;
}

bool WaitForEventsHandled(WindowId window)
{
    return RunCommand({CLIPVIEW_PING_WINDOW, Id(window)}).status.code == 0;
}

QColor PaletteButtonColour()
{
    const CommandResult printed = RunCommand({CLIPVIEW_BUTTON_FACE});
    if (printed.status.code != 0)
        return {};
    return QColor::fromString(QString::fromStdString(printed.output).trimmed());
}

std::optional<std::string> ReadMessageText(WindowId box)
{
    // The box is drawn all at once, so the caption of its button, in the lower half, shows the
    // label is drawn too. The label sits above the button row.
    const QImage shot = WaitForShot(box, [](const QImage& drawn) {
        for (int y = drawn.height() / 2; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (IsText(drawn.pixel(x, y)))
                    return true;
        return false;
    });
    QRect text;
    for (int y = 0; y < shot.height() / 2; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (IsText(shot.pixel(x, y)))
                text |= QRect(x, y, 1, 1);
    if (text.isEmpty())
        return std::string();
    const auto primary = [] {
        const CommandResult read = RunCommand({"/usr/bin/xclip", "-o", "-selection", "primary", "-t", "UTF8_STRING"}, 5s);
        return read.status.code == 0 ? read.output : std::string();
    };
    const auto waitForPrimary = [&](const std::function<bool(const std::string&)>& condition) -> std::optional<std::string> {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            const std::string held = primary();
            if (condition(held))
                return held;
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            std::this_thread::sleep_for(100ms);
        }
    };
    // PRIMARY holds a marker until the box's label is selected, so the text an earlier box left
    // there is never read as this one's. xclip serves it until the box takes the selection.
    const std::string marker = "nothing selected in the box yet";
    const std::filesystem::path markerFile = HelperOutput() / "primary-marker";
    std::ofstream(markerFile) << marker;
    ChildProcess markerOwner({"/usr/bin/xclip", "-quiet", "-selection", "primary", "-t", "UTF8_STRING", "-i", markerFile.string()},
                             HelperOutput() / "primary-marker-owner");
    if (!waitForPrimary([&](const std::string& held) { return held == marker; }))
        return std::nullopt;
    // A drag from the first line's start to past the last line's end selects the whole text, as
    // a user copies it; unlike a triple click, it does not depend on how fast the clicks follow
    // one another.
    RunCommand({"/usr/bin/xdotool", "mousemove", "--window", Id(box), std::to_string(text.left()),
                std::to_string(text.top() + 1), "mousedown", "1", "mousemove", "--window", Id(box),
                std::to_string(text.right() + 4), std::to_string(text.bottom() - 1), "mouseup", "1"});
    return waitForPrimary([&](const std::string& held) { return !held.empty() && held != marker; });
}

namespace {

std::vector<std::string> CommandLine(const std::filesystem::path& executable, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{executable.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

} // namespace

ProgramSession::ProgramSession(const std::filesystem::path& executable, const std::string& caption,
                               const ScratchDir& scratch, const EnvironmentChanges& environment,
                               const std::vector<std::string>& arguments)
    : process_(CommandLine(executable, arguments), scratch / executable.filename().string(), environment)
{
    window_ = WaitForWindow(caption).value_or(0);
}

std::optional<ExitStatus> ProgramSession::Close(std::chrono::seconds limit)
{
    RequestClose(window_);
    return process_.WaitForExit(limit);
}

void PressKey(const std::string& key)
{
    RunCommand({"/usr/bin/xdotool", "key", key});
}

} // namespace clipview::systemtest
