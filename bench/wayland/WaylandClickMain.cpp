// SPDX-License-Identifier: MIT
// clipview_bench_wayland_click: on a Wayland compositor nested in the X server DISPLAY names
// (bench/wayland/on-compositor), times the click on "Show pictures" until the picture's probe
// shows, for clipview and for plain Qt, alternated round by round after one warm-up round, with
// wl-copy owning the picture, a PNG. The click goes in through XTEST and the screen is read on
// the X server, where the compositor shows its output one to one. Prints one section of the
// harness's table and appends it to the table's tab-separated form.
// Usage: clipview_bench_wayland_click --compositor NAME --output WxH --clipview PATH --viewer PATH
//            --picture FILE --label TEXT --log FILE [--reps N] [--tsv FILE]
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

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bench {
namespace {

using namespace std::chrono_literals;

struct Options {
    std::map<std::string, std::string> values;
    int reps = 5;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (!name.starts_with("--") || i + 1 == argc)
            throw std::invalid_argument("unknown argument " + name);
        options.values[name.substr(2)] = argv[i + 1];
    }
    if (options.values.contains("reps"))
        options.reps = std::stoi(options.values.at("reps"));
    for (const char* needed : {"compositor", "output", "clipview", "viewer", "picture", "label", "log"})
        if (!options.values.contains(needed))
            throw std::invalid_argument(
                std::string("missing --") + needed +
                "\nusage: clipview_bench_wayland_click --compositor NAME --output WxH --clipview PATH --viewer PATH "
                "--picture FILE --label TEXT --log FILE [--reps N] [--tsv FILE]");
    return options;
}

// wl-copy owning the picture, its protocol log kept to see the compositor take the selection.
class Owner {
public:
    Owner(const std::string& picture, const std::string& logPath)
        : logPath_(EmptiedFile(logPath)),
          process_({"env", "WAYLAND_DEBUG=1", "wl-copy", "--foreground", "--type", "image/png"}, logPath, picture)
    {
        // wl-copy follows its request with a round trip; the answer comes once the compositor has
        // handled the request, and a refused one is cancelled before it.
        const std::regex answer(R"(wl_callback@\d+\.done\()");
        const auto deadline = Clock::now() + 20s;
        for (;;) {
            const std::string log = ReadText(logPath_);
            const std::size_t request = log.find(".set_selection(");
            std::smatch done;
            if (request != std::string::npos) {
                const std::string after = log.substr(request);
                const bool answered = std::regex_search(after, done, answer);
                const std::size_t cancelled = after.find(".cancelled(");
                if (cancelled != std::string::npos && (!answered || cancelled < std::size_t(done.position(0))))
                    throw std::runtime_error("the compositor refused wl-copy's selection");
                if (answered)
                    return;
            }
            if (Clock::now() > deadline || !process_.Running())
                throw std::runtime_error("the compositor never took wl-copy's selection");
            std::this_thread::sleep_for(20ms);
        }
    }

private:
    std::string logPath_;
    Child process_;
};

// One start of the program: its window found, the keyboard given to it with a click on an empty
// part (the compositor tells a client the selection only while it has the keyboard), then the
// click on "Show pictures" timed until the probe shows. nullopt when the picture never showed.
std::optional<double> TimeClick(CompositorOutput& output, const Program& program, QSize picture, const std::string& log)
{
    output.Park();
    Child child(program.argv, log);
    const QImage started = output.WaitForSettled(
        [](const QImage& shot) { return clipview::waylandtest::FindClientOrigin(shot).has_value(); }, 20s);
    if (started.isNull()) {
        std::fprintf(stderr, "%s: its window did not show within 20 s\n", program.name.c_str());
        return std::nullopt;
    }
    const QPoint client = *clipview::waylandtest::FindClientOrigin(started);
    output.Click(client + QPoint(20, kClientHeight - 20));
    output.Park();
    const ClientPoint probe = ProbePoint(picture.width(), picture.height());
    const QPoint probePoint = client + QPoint(probe.x, probe.y);
    const QImage focused = output.WaitForSettled([](const QImage&) { return true; }, 5s);
    if (!focused.isNull() && NearColour(focused.pixel(probePoint) & 0xFFFFFF, kProbeColour, kProbeTolerance))
        throw std::runtime_error("the probe colour is on the compositor's output before the click");
    WarmFreeMemory();
    const auto clicked = output.Click(client + QPoint(kButtonMiddleX, kButtonMiddleY));
    const auto shown = output.WaitForPixel(probePoint, kProbeColour, clicked + 60s, kProbeTolerance);
    output.Park();
    child.Stop();
    // Gone before the next start, so that its window is not taken for the next one's.
    output.WaitForSettled([](const QImage& shot) { return !clipview::waylandtest::FindClientOrigin(shot); }, 10s);
    if (!shown) {
        std::fprintf(stderr, "%s: no picture within 60 s\n", program.name.c_str());
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*shown - clicked).count();
}

int Run(const Options& options)
{
    const std::string& compositor = options.values.at("compositor");
    const std::string& log = options.values.at("log");
    const std::string& picture = options.values.at("picture");
    const std::string& label = options.values.at("label");
    int outputWidth = 0, outputHeight = 0;
    if (std::sscanf(options.values.at("output").c_str(), "%dx%d", &outputWidth, &outputHeight) != 2)
        throw std::invalid_argument("--output takes WIDTHxHEIGHT");
    const QSize pictureSize = QImageReader(QString::fromStdString(picture)).size();
    if (!pictureSize.isValid())
        throw std::runtime_error("cannot read the size of " + picture);

    Screen screen;
    CompositorOutput output(screen, outputWidth, outputHeight);
    const Owner owner(picture, log + ".wl-copy");
    const Program programs[] = {{"clipview", {options.values.at("clipview")}},
                                {"plain Qt", {options.values.at("viewer"), "plain"}}};
    std::vector<std::optional<double>> times[2];
    for (int round = 0; round <= options.reps; ++round)
        for (std::size_t p = 0; p < std::size(programs); ++p) {
            const std::optional<double> ms = TimeClick(output, programs[p], pictureSize, log);
            std::fprintf(stderr, "  %s %-8s %-28s round %d: %s ms\n", compositor.c_str(), programs[p].name.c_str(),
                         label.c_str(), round, ms ? std::to_string(int(*ms)).c_str() : "-");
            if (round > 0)
                times[p].push_back(ms);
        }

    Results results;
    results.Section("click to picture on Wayland, " + compositor + ", warm (ms)", {"clipview", "plain Qt", "clipview/Qt"});
    const auto medians = std::pair{Median(times[0]), Median(times[1])};
    const auto worsts = std::pair{Worst(times[0]), Worst(times[1])};
    results.Row(label + ", median", {{medians.first, 0}, {medians.second, 0}, {Ratio(medians.first, medians.second), 2}});
    results.Row(label + ", worst", {{worsts.first, 0}, {worsts.second, 0}, {Ratio(worsts.first, worsts.second), 2}});
    std::printf("%s", results.Text().c_str());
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
        std::fprintf(stderr, "clipview_bench_wayland_click: %s\n", error.what());
        return 1;
    }
}
