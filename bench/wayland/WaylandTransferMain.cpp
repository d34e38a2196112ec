// SPDX-License-Identifier: MIT
// clipview_bench_wayland: on the Wayland compositor named by WAYLAND_DISPLAY, times moving a PNG
// that wl-copy holds on the clipboard three ways, alternated round by round after one warm-up
// round: clipview's own pipe reading, Qt's reading, and wl-paste into /dev/null (its process
// start included). Prints one section of the harness's table and appends it to the table's
// tab-separated form.
// Usage: clipview_bench_wayland --picture FILE --label TEXT [--reps N] [--tsv FILE]
#include "Child.h"
#include "Results.h"
#include "SelectionOffers.h"
#include "WarmMemory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRasterWindow>
#include <qpa/qplatformnativeinterface.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    std::string picture;
    std::string label;
    int reps = 5;
    std::string tsv;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--picture")
            options.picture = value;
        else if (name == "--label")
            options.label = value;
        else if (name == "--reps")
            options.reps = std::stoi(value);
        else if (name == "--tsv")
            options.tsv = value;
        else
            throw std::invalid_argument("unknown argument " + name);
    }
    if (options.picture.empty() || options.label.empty())
        throw std::invalid_argument("usage: clipview_bench_wayland --picture FILE --label TEXT [--reps N] [--tsv FILE]");
    return options;
}

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool QtOffersPng()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasFormat("image/png");
}

// The compositor tells a client the selection only while one of its windows has the keyboard,
// so the caller shows one first.
void WaitUntilOffered(clipview::wayland::SelectionOffers& offers, bool offered)
{
    const auto deadline = Clock::now() + 20s;
    while (offers.OfferedAmong({"image/png"}).empty() == offered || QtOffersPng() != offered) {
        if (Clock::now() > deadline)
            throw std::runtime_error(offered ? "no image/png offered within 20 s" : "the old offer stayed 20 s");
        QGuiApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

double TimeOurs(clipview::wayland::SelectionOffers& offers, std::size_t expected)
{
    const auto start = Clock::now();
    const auto bytes = offers.Read("image/png", clipview::transfer::PollWait());
    const double ms = MillisecondsSince(start);
    if (!bytes || bytes->size() != expected)
        throw std::runtime_error("clipview's reading gave " + std::to_string(bytes ? bytes->size() : 0) + " bytes");
    return ms;
}

double TimeQt(std::size_t expected)
{
    const auto start = Clock::now();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QByteArray bytes = data != nullptr ? data->data("image/png") : QByteArray();
    const double ms = MillisecondsSince(start);
    if (std::size_t(bytes.size()) != expected)
        throw std::runtime_error("Qt's reading gave " + std::to_string(bytes.size()) + " bytes");
    return ms;
}

double TimeWlPaste()
{
    const auto start = Clock::now();
    if (!Child({"wl-paste", "--type", "image/png"}, "/dev/null").Succeeded())
        throw std::runtime_error("wl-paste failed");
    return MillisecondsSince(start);
}

int Run(const Options& options)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native != nullptr ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                                      : nullptr;
    if (display == nullptr)
        throw std::runtime_error("not on Wayland (QT_QPA_PLATFORM=wayland, WAYLAND_DISPLAY)");
    clipview::wayland::SelectionOffers offers(display);
    QRasterWindow window;
    window.resize(200, 100);
    window.show();
    const std::size_t bytes = std::filesystem::file_size(options.picture);

    std::vector<double> ours, qts, wlPaste;
    for (int round = 0; round <= options.reps; ++round) {
        // Qt keeps what it read of an offer, so each round waits for the last one to go and
        // reads a fresh one.
        WaitUntilOffered(offers, false);
        const Child owner({"wl-copy", "--foreground", "--type", "image/png"}, "/dev/null", options.picture);
        WaitUntilOffered(offers, true);
        WarmFreeMemory();
        const double a = TimeOurs(offers, bytes);
        WarmFreeMemory();
        const double b = TimeQt(bytes);
        WarmFreeMemory();
        const double c = TimeWlPaste();
        std::fprintf(stderr, "  wayland %-14s round %d: %.0f / %.0f / %.0f ms\n", options.label.c_str(), round, a, b, c);
        if (round == 0)
            continue;
        ours.push_back(a);
        qts.push_back(b);
        wlPaste.push_back(c);
    }

    Results results;
    results.Section("clipboard transfer on Wayland, sway (ms)",
                    {"clipview", "plain Qt", "wl-paste", "clipview/paste", "Qt/paste"});
    const double mine = Median(ours), qt = Median(qts), tool = Median(wlPaste);
    results.Row(options.label, {{mine, 0}, {qt, 0}, {tool, 0}, {Ratio(mine, tool), 2}, {Ratio(qt, tool), 2}});
    std::printf("%s", results.Text().c_str());
    if (!options.tsv.empty())
        std::ofstream(options.tsv, std::ios::app) << results.Tsv();
    return 0;
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    try {
        const bench::Options options = bench::ParseOptions(argc, argv);
        QGuiApplication application(argc, argv);
        return bench::Run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "clipview_bench_wayland: %s\n", error.what());
        return 1;
    }
}
