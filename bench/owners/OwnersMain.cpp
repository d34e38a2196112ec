// SPDX-License-Identifier: MIT
// clipview_bench_owners: times the click on "Show pictures" until the picture's probe shows, for
// clipview and for plain Qt, with a real toolkit's program owning the clipboard (GTK 3, GTK 4,
// Qt 6, each from tests/owners), which encodes the picture only when a reader asks for it. The
// programs alternate round by round after one warm-up round, with warm memory. On the X server
// DISPLAY names by default; with --compositor, on a nested Wayland compositor
// (bench/wayland/on-compositor), where each owner takes the clipboard at a real click on its
// window. Plain Qt's reading gives up on a slow owner: such rounds are counted apart, never
// waited out. Prints one section of the harness's table and appends it to the tab-separated form.
// Usage: clipview_bench_owners --clipview PATH --viewer PATH --owners DIR --qt-owner PATH --log FILE
//            --picture FILE --label TEXT [--picture FILE --label TEXT ...] [--reps N] [--tsv FILE]
//            [--compositor NAME --output WxH] [--owner gtk3|gtk4|qt6]
#include "Child.h"
#include "CompositorOutput.h"
#include "Measures.h"
#include "ProbePoint.h"
#include "Results.h"
#include "Screen.h"
#include "ScreenSearch.h"
#include "TextFiles.h"
#include "WarmMemory.h"

#include <QImage>
#include <QImageReader>
#include <QRect>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bench {
namespace {

using namespace std::chrono_literals;

// What the plain viewer prints when QClipboard::image() came back empty.
constexpr const char* kViewerGaveUp = "no picture on the clipboard";
// Longer than any owner here takes to encode the largest picture in its slowest type.
constexpr auto kClickLimit = 60s;
// Loading a large picture into a toolkit before it can offer it takes seconds.
constexpr auto kOwnerStartLimit = 60s;

struct OwnedPicture {
    std::string path;
    std::string label;
    QSize size;
};

struct Options {
    std::map<std::string, std::string> values;
    std::vector<OwnedPicture> pictures;
    int reps = 3;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (!name.starts_with("--") || i + 1 == argc)
            throw std::invalid_argument("unknown argument " + name);
        const std::string value = argv[i + 1];
        if (name == "--picture")
            options.pictures.push_back({value, {}, {}});
        else if (name == "--label" && !options.pictures.empty())
            options.pictures.back().label = value;
        else
            options.values[name.substr(2)] = value;
    }
    if (options.values.contains("reps"))
        options.reps = std::stoi(options.values.at("reps"));
    for (const char* needed : {"clipview", "viewer", "owners", "qt-owner", "log"})
        if (!options.values.contains(needed))
            throw std::invalid_argument(std::string("missing --") + needed);
    if (options.pictures.empty())
        throw std::invalid_argument("missing --picture");
    for (OwnedPicture& picture : options.pictures) {
        picture.size = QImageReader(QString::fromStdString(picture.path)).size();
        if (!picture.size.isValid())
            throw std::runtime_error("cannot read the size of " + picture.path);
        if (picture.label.empty())
            picture.label = picture.path;
    }
    return options;
}

// One click's end: the picture shown, or the program's own word that it found none, each
// counted from the click; neither when the limit passed first.
struct Outcome {
    std::optional<double> shownMs;
    std::optional<double> gaveUpMs;
};

// Waits in short slices for the probe, asking between them whether the program gave up: the
// viewer says so in its log, clipview with its message box where that can be seen.
Outcome WaitForPicture(const std::function<std::optional<Clock::time_point>(Clock::time_point)>& waitForProbe,
                       const std::function<bool()>& messageShown, const std::string& programLog,
                       Clock::time_point clicked)
{
    const auto deadline = clicked + kClickLimit;
    for (;;) {
        if (const auto shown = waitForProbe(std::min(deadline, Clock::now() + 200ms)))
            return {Milliseconds(*shown - clicked), std::nullopt};
        if (ReadText(programLog).find(kViewerGaveUp) != std::string::npos || messageShown())
            return {std::nullopt, Milliseconds(Clock::now() - clicked)};
        if (Clock::now() > deadline)
            return {};
    }
}

// Where the clicks happen: the X server itself, or a compositor's output shown on it.
class Stage {
public:
    virtual ~Stage() = default;
    virtual std::string Name() const = 0;
    // Starts the owner and returns once it owns the clipboard.
    virtual std::unique_ptr<Child> StartOwner(std::vector<std::string> argv, const std::string& ownerLog) = 0;
    virtual Outcome TimeClick(const Program& program, const OwnedPicture& picture, const std::string& programLog) = 0;
};

// Polls the owner's log for its "ready" until the limit; whether it came.
bool WaitForReady(Child& owner, const std::string& ownerLog, Clock::duration limit)
{
    const auto deadline = Clock::now() + limit;
    while (ReadText(ownerLog).find("ready") == std::string::npos) {
        if (Clock::now() > deadline || !owner.Running())
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Bare Xvfb: no window manager, so the program's window sits at +0+0 and takes the clicks.
class X11Stage : public Stage {
public:
    X11Stage(Screen& screen, const std::string& log) : screen_(screen), measures_(screen, log, 0s) {}

    std::string Name() const override { return "X11"; }

    void Learn(Program& program) { measures_.LearnButtonColour(program); }

    std::unique_ptr<Child> StartOwner(std::vector<std::string> argv, const std::string& ownerLog) override
    {
        auto owner = std::make_unique<Child>(argv, EmptiedFile(ownerLog));
        if (!WaitForReady(*owner, ownerLog, kOwnerStartLimit) || !screen_.ClipboardOwned())
            throw std::runtime_error(argv.back() + ": the owner never took the clipboard (" + ownerLog + ")");
        return owner;
    }

    Outcome TimeClick(const Program& program, const OwnedPicture& picture, const std::string& programLog) override
    {
        const ClientPoint probe = ProbePoint(picture.size.width(), picture.size.height());
        WaitUntilGone(program);
        Child child(program.argv, EmptiedFile(programLog));
        if (!screen_.WaitForPixel(kButtonFaceX, kButtonFaceY, program.buttonColour, Clock::now() + 20s)) {
            std::fprintf(stderr, "%s: its window did not show within 20 s\n", program.name.c_str());
            return {};
        }
        std::this_thread::sleep_for(150ms);
        if (NearColour(screen_.Pixel(probe.x, probe.y), kProbeColour, kProbeTolerance))
            throw std::runtime_error("the probe colour is on screen before the click");
        WarmFreeMemory();
        const auto clicked = screen_.Click(kButtonMiddleX, kButtonMiddleY);
        const Outcome outcome = WaitForPicture(
            [&](Clock::time_point until) {
                return screen_.WaitForPixel(probe.x, probe.y, kProbeColour, until, kProbeTolerance);
            },
            [&] { return screen_.WindowCount(child.Pid()) > 1; }, programLog, clicked);
        child.Stop();
        WaitUntilGone(program);
        return outcome;
    }

private:
    // The window goes with its process; until then its button would answer the next start's
    // wait. The pointer is parked off every window.
    void WaitUntilGone(const Program& program)
    {
        screen_.MovePointer(kParkX, kParkY);
        const auto deadline = Clock::now() + 5s;
        while (screen_.Pixel(kButtonFaceX, kButtonFaceY) == program.buttonColour && Clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
    }

    Screen& screen_;
    Measures measures_;
};

// A nested compositor: windows go where it puts them, found on its output by their looks; a
// client hears of the selection only while it has the keyboard.
class CompositorStage : public Stage {
public:
    CompositorStage(Screen& screen, std::string name, int width, int height)
        : name_(std::move(name)), output_(screen, width, height)
    {
    }

    std::string Name() const override { return name_; }

    // The owner shows a small window and takes the clipboard at the first click on it: the
    // window is found as what changed on the output, and clicked in its middle.
    std::unique_ptr<Child> StartOwner(std::vector<std::string> argv, const std::string& ownerLog) override
    {
        output_.Park();
        const QImage before = output_.WaitForSettled([](const QImage&) { return true; }, 10s);
        argv.insert(argv.end() - 1, "--on-click");
        auto owner = std::make_unique<Child>(argv, EmptiedFile(ownerLog));
        QRect window;
        const QImage shown = output_.WaitForSettled(
            [&](const QImage& shot) {
                window = clipview::waylandtest::NewWindowBox(before, shot);
                return !window.isEmpty();
            },
            kOwnerStartLimit);
        if (shown.isNull())
            throw std::runtime_error(argv.back() + ": the owner's window never showed (" + ownerLog + ")");
        // A first click can come before the window listens: a few tries.
        for (int attempt = 0; attempt < 3; ++attempt) {
            output_.Click(window.center());
            output_.Park();
            if (WaitForReady(*owner, ownerLog, 5s))
                return owner;
        }
        throw std::runtime_error(argv.back() + ": the owner never took the clipboard (" + ownerLog + ")");
    }

    Outcome TimeClick(const Program& program, const OwnedPicture& picture, const std::string& programLog) override
    {
        output_.Park();
        Child child(program.argv, EmptiedFile(programLog));
        const QImage started = output_.WaitForSettled(
            [](const QImage& shot) { return clipview::waylandtest::FindClientOrigin(shot).has_value(); }, 20s);
        if (started.isNull()) {
            std::fprintf(stderr, "%s: its window did not show within 20 s\n", program.name.c_str());
            return {};
        }
        const QPoint client = *clipview::waylandtest::FindClientOrigin(started);
        // An empty part of the window: the keyboard, and with it the selection.
        output_.Click(client + QPoint(20, kClientHeight - 20));
        output_.Park();
        const ClientPoint probe = ProbePoint(picture.size.width(), picture.size.height());
        const QPoint probePoint = client + QPoint(probe.x, probe.y);
        const QImage focused = output_.WaitForSettled([](const QImage&) { return true; }, 5s);
        if (!focused.isNull() && NearColour(focused.pixel(probePoint) & 0xFFFFFF, kProbeColour, kProbeTolerance))
            throw std::runtime_error("the probe colour is on the compositor's output before the click");
        WarmFreeMemory();
        const auto clicked = output_.Click(client + QPoint(kButtonMiddleX, kButtonMiddleY));
        const Outcome outcome = WaitForPicture(
            [&](Clock::time_point until) {
                return output_.WaitForPixel(probePoint, kProbeColour, until, kProbeTolerance);
            },
            [] { return false; }, programLog, clicked);
        output_.Park();
        child.Stop();
        // Gone before the next start, so that its window is not taken for the next one's.
        output_.WaitForSettled([](const QImage& shot) { return !clipview::waylandtest::FindClientOrigin(shot); },
                               10s);
        return outcome;
    }

private:
    std::string name_;
    CompositorOutput output_;
};

struct Owner {
    std::string key; // as --owner names it
    std::string name;
    std::vector<std::string> argv; // the picture's path goes last
};

// The rounds of one program with one owner and picture.
struct Runs {
    std::vector<double> shown;
    std::vector<double> gaveUp;
    int failed = 0; // neither shown nor given up within the limit
};

Cell Ms(std::optional<double> value) { return {value, 0}; }

// The median of the shown rounds when all showed; "gave up" when none did.
Cell MedianCell(const Runs& runs, int reps)
{
    if (runs.shown.empty() && !runs.gaveUp.empty())
        return {std::nullopt, 0, false, "gave up"};
    if (int(runs.shown.size()) != reps)
        return Ms(std::nullopt);
    return Ms(Median(runs.shown));
}

Cell WorstCell(const Runs& runs, int reps)
{
    if (runs.shown.empty() && !runs.gaveUp.empty())
        return {std::nullopt, 0, false, "gave up"};
    if (int(runs.shown.size()) != reps)
        return Ms(std::nullopt);
    return Ms(*std::max_element(runs.shown.begin(), runs.shown.end()));
}

int Run(const Options& options)
{
    const std::string& log = options.values.at("log");
    const std::string& owners = options.values.at("owners");
    const std::vector<Owner> ownerList = {
        {"gtk3", "GTK 3", {"/usr/bin/python3", owners + "/gtk3-image-owner.py"}},
        {"gtk4", "GTK 4", {"/usr/bin/python3", owners + "/gtk4-image-owner.py"}},
        {"qt6", "Qt 6", {options.values.at("qt-owner")}},
    };
    Program programs[] = {{"clipview", {options.values.at("clipview")}},
                          {"plain Qt", {options.values.at("viewer"), "plain"}}};

    Screen screen;
    std::unique_ptr<Stage> stage;
    if (options.values.contains("compositor")) {
        int width = 0, height = 0;
        if (std::sscanf(options.values.at("output").c_str(), "%dx%d", &width, &height) != 2)
            throw std::invalid_argument("--output takes WIDTHxHEIGHT");
        stage = std::make_unique<CompositorStage>(screen, options.values.at("compositor"), width, height);
    } else {
        auto x11 = std::make_unique<X11Stage>(screen, log);
        for (Program& program : programs)
            x11->Learn(program);
        stage = std::move(x11);
    }

    Results results;
    results.Section("click to picture, real owners, " + stage->Name() + ", warm (ms)",
                    {"clipview", "plain Qt", "clipview/Qt", "worst, ours", "worst, Qt"});
    std::vector<std::string> notes;
    for (const Owner& ownerProgram : ownerList)
        if (!options.values.contains("owner") || options.values.at("owner") == ownerProgram.key)
        for (const OwnedPicture& picture : options.pictures) {
            std::vector<std::string> argv = ownerProgram.argv;
            argv.push_back(picture.path);
            const std::unique_ptr<Child> owner = stage->StartOwner(argv, log + ".owner");
            const std::string label = ownerProgram.name + ", " + picture.label;
            Runs runs[2];
            bool ownerEnded = false;
            for (int round = 0; round <= options.reps && !ownerEnded; ++round)
                for (std::size_t p = 0; p < std::size(programs) && !ownerEnded; ++p) {
                    // An owner that quit (GTK 3's does on Wayland once a program takes the
                    // keyboard) owns nothing more to time.
                    if (!owner->Running()) {
                        ownerEnded = true;
                        break;
                    }
                    const std::string programLog = log + ".program";
                    const Outcome outcome = stage->TimeClick(programs[p], picture, programLog);
                    std::ofstream(log, std::ios::app) << ReadText(programLog);
                    std::string shown = "-";
                    if (outcome.shownMs)
                        shown = std::to_string(int(*outcome.shownMs)) + " ms";
                    else if (outcome.gaveUpMs)
                        shown = "gave up after " + std::to_string(int(*outcome.gaveUpMs)) + " ms";
                    std::fprintf(stderr, "  %s %-8s %-32s round %d: %s\n", stage->Name().c_str(),
                                 programs[p].name.c_str(), label.c_str(), round, shown.c_str());
                    if (round == 0)
                        continue;
                    if (outcome.shownMs)
                        runs[p].shown.push_back(*outcome.shownMs);
                    else if (outcome.gaveUpMs)
                        runs[p].gaveUp.push_back(*outcome.gaveUpMs);
                    else
                        ++runs[p].failed;
                }
            if (ownerEnded) {
                const Cell ended{std::nullopt, 0, false, "owner quit"};
                results.Row(label, {ended, ended, NotApplicable(), ended, ended});
                notes.push_back(ownerProgram.name + " with " + picture.label +
                                ": the owner quit before the rounds ended, nothing more to time");
                continue;
            }
            const Cell median[] = {MedianCell(runs[0], options.reps), MedianCell(runs[1], options.reps)};
            const Cell worst[] = {WorstCell(runs[0], options.reps), WorstCell(runs[1], options.reps)};
            // Where plain Qt gave up there is nothing to compare with.
            const Cell ratio = median[1].applies ? Cell{Ratio(median[0].value, median[1].value), 2} : NotApplicable();
            results.Row(label, {median[0], median[1], ratio, worst[0], worst[1]});
            for (std::size_t p = 0; p < std::size(programs); ++p)
                if (int(runs[p].shown.size()) != options.reps) {
                    std::string note = programs[p].name + " with " + label + ": the picture in " +
                                       std::to_string(runs[p].shown.size()) + " of " +
                                       std::to_string(options.reps) + " rounds";
                    if (!runs[p].shown.empty()) {
                        note += " (";
                        for (std::size_t i = 0; i < runs[p].shown.size(); ++i)
                            note += (i ? ", " : "") + std::to_string(int(runs[p].shown[i]));
                        note += " ms)";
                    }
                    if (!runs[p].gaveUp.empty())
                        note += ", gave up after " + std::to_string(int(Median(runs[p].gaveUp))) +
                                " ms (median) in " + std::to_string(runs[p].gaveUp.size());
                    if (runs[p].failed)
                        note += ", nothing within " + std::to_string(kClickLimit.count()) + " s in " +
                                std::to_string(runs[p].failed);
                    notes.push_back(note);
                }
        }

    std::string text = results.Text();
    for (const std::string& note : notes)
        text += note + "\n";
    std::printf("%s", text.c_str());
    if (options.values.contains("tsv"))
        std::ofstream(options.values.at("tsv"), std::ios::app) << results.Tsv();
    return results.Complete() ? 0 : 1;
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    try {
        return bench::Run(bench::ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "clipview_bench_owners: %s\n", error.what());
        return 1;
    }
}
