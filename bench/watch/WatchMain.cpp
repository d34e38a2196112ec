// SPDX-License-Identifier: MIT
// clipview_bench_watch: times clipview against plain Qt programs on the X server named by
// DISPLAY, alternating the programs round by round after one warm-up round, each click once with
// cold memory and once with warm, and prints one table of medians, worsts and ratios.
// Usage: clipview_bench_watch --clipview PATH --viewer PATH --pictures DIR --log FILE
//                             [--corpus DIR] [--reps N] [--smoke] [--tsv FILE]
#include "Measures.h"
#include "PaintTimes.h"
#include "PictureRows.h"
#include "Pictures.h"
#include "Results.h"
#include "Stages.h"

#include <QApplication>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

namespace bench {
namespace {

using namespace std::chrono_literals;

// A cold click waits this long untouched: these machines give freed memory back to their host
// within a few seconds (see WarmFreeMemory), and a minute's wait each would take hours a run.
constexpr auto kColdIdle = 5s;

struct Options {
    std::map<std::string, std::string> paths;
    int reps = 5;
    bool smoke = false;
    std::string tsv;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--smoke")
            options.smoke = true;
        else if (argument == "--reps" && i + 1 < argc)
            options.reps = std::stoi(argv[++i]);
        else if (argument == "--tsv" && i + 1 < argc)
            options.tsv = argv[++i];
        else if (argument.starts_with("--") && i + 1 < argc)
            options.paths[argument.substr(2)] = argv[++i];
        else
            throw std::invalid_argument("unknown argument " + argument);
    }
    for (const char* needed : {"clipview", "viewer", "pictures", "log"})
        if (!options.paths.contains(needed))
            throw std::invalid_argument(std::string("missing --") + needed);
    if (options.smoke)
        options.reps = 1;
    return options;
}

// Sizes between 400 x 300 and 1400 x 1000, visited in strides of 7 so the window grows and
// shrinks by different steps.
std::vector<WindowSize> ResizeSeries(int count)
{
    std::vector<WindowSize> sizes;
    for (int step = 0; step < count; ++step) {
        const int i = step * 7 % 20;
        sizes.push_back({400 + i * 1000 / 19, 300 + i * 700 / 19});
    }
    return sizes;
}

// Holds the clipboard with xclip, the way a user's screenshot tool leaves it, offering the
// picture as its own type only.
class ClipboardHolder {
public:
    ClipboardHolder(Screen& screen, const Picture& picture, const std::string& log)
        : owner_({"xclip", "-quiet", "-selection", "clipboard", "-t", picture.mimeType, "-i",
                  picture.path}, log),
          screen_(screen)
    {
        const auto deadline = Clock::now() + 30s;
        while (!screen_.ClipboardOwned())
            if (Clock::now() > deadline || !owner_.Running())
                throw std::runtime_error("xclip did not take the clipboard for " + picture.path);
            else
                std::this_thread::sleep_for(10ms);
    }
    ~ClipboardHolder()
    {
        owner_.Stop();
        const auto deadline = Clock::now() + 5s;
        while (screen_.ClipboardOwned() && Clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
    }

private:
    Child owner_;
    Screen& screen_;
};

Cell Ms(std::optional<double> value) { return {value, 0}; }
Cell Mb(std::optional<double> value) { return {value, 1}; }
Cell Times(std::optional<double> value) { return {value, 2}; }

void MeasureLaunch(Measures& measures, Program& clipview, Program& bare, int reps, Results& results)
{
    std::vector<std::optional<double>> mine, theirs;
    for (int round = 0; round <= reps; ++round) {
        auto a = measures.Launch(clipview);
        auto b = measures.Launch(bare);
        if (round > 0) {
            mine.push_back(a);
            theirs.push_back(b);
        }
    }
    results.Section("launch to window painted (ms)", {"clipview", "bare Qt", "clipview/Qt"});
    results.Row("start -> button on screen",
                {Ms(Median(mine)), Ms(Median(theirs)), Times(Ratio(Median(mine), Median(theirs)))});
}

// In the order of the enum, so a state's number indexes the tables below.
constexpr MemoryState kStates[] = {MemoryState::Cold, MemoryState::Warm};
const char* const kStateNames[] = {"cold", "warm"};

struct PictureRuns {
    std::vector<std::optional<double>> click[2][3]; // by memory state, then program
    std::vector<double> rss[3], hwm[3];             // by program, both states together
    // VmRSS after the click less the idle window's just before it: what the picture added, by
    // memory state, then program (clipview and plain Qt).
    std::vector<std::optional<double>> addedRss[2][2];
    std::vector<std::optional<double>> resize[2];
    // The same without each session's first resize, to show whether the first costs more.
    std::vector<std::optional<double>> laterResize[2];
};

PictureRuns RunPicture(Measures& measures, std::vector<Program*> programs, const Picture& picture,
                       int reps, const std::vector<WindowSize>& resizes)
{
    PictureRuns runs;
    for (int round = 0; round <= reps; ++round)
        for (std::size_t s = 0; s < std::size(kStates); ++s)
            for (std::size_t p = 0; p < programs.size(); ++p) {
                // Resizes follow the warm clicks only: they time repaints, not a first touch.
                const bool resizing = p < 2 && picture.resized && kStates[s] == MemoryState::Warm;
                ClickSession session = measures.Click(*programs[p], kStates[s], picture,
                                                      resizing ? resizes : std::vector<WindowSize>{});
                std::fprintf(stderr, "  %-8s %-28s %s round %d: %s ms\n", programs[p]->name.c_str(),
                             picture.label.c_str(), kStateNames[s], round,
                             session.clickMs ? std::to_string(int(*session.clickMs)).c_str() : "-");
                if (round == 0)
                    continue;
                runs.click[s][p].push_back(session.clickMs);
                runs.rss[p].push_back(session.memory.rssMb);
                runs.hwm[p].push_back(session.memory.hwmMb);
                if (p < 2)
                    runs.addedRss[s][p].push_back(
                        session.clickMs ? std::optional(session.memory.rssMb - session.idleMemory.rssMb)
                                        : std::nullopt);
                if (resizing && !session.resizeMs.empty()) {
                    runs.resize[p].insert(runs.resize[p].end(), session.resizeMs.begin(),
                                          session.resizeMs.end());
                    runs.laterResize[p].insert(runs.laterResize[p].end(),
                                               session.resizeMs.begin() + 1,
                                               session.resizeMs.end());
                }
            }
    return runs;
}

StageTimes MedianStages(const std::string& mimeType, int reps)
{
    std::vector<double> transfer, decode, scale, qtDecode, qtTransfer, touch, touchHuge;
    std::vector<std::optional<double>> inflate;
    for (int round = 0; round <= reps; ++round) {
        const StageTimes times = TimeStages(mimeType, 700, 497);
        if (round == 0)
            continue;
        transfer.push_back(times.transferMs);
        inflate.push_back(times.inflateMs);
        decode.push_back(times.decodeMs);
        scale.push_back(times.scaleMs);
        qtDecode.push_back(times.qtDecodeMs);
        qtTransfer.push_back(times.qtTransferMs);
        touch.push_back(times.touchMs);
        touchHuge.push_back(times.touchHugeMs);
    }
    return {Median(transfer), Median(inflate), Median(decode), Median(scale), Median(qtDecode),
            Median(qtTransfer), Median(touch), Median(touchHuge)};
}

// The picture area's paint handler on each picture, at the resize series' sizes and a full-HD
// screen's: the first paint after a new picture, the screen's copy made after it, then one per size.
void MeasurePaints(const std::vector<Picture>& pictures, std::vector<WindowSize> sizes, int reps,
                   Results& results)
{
    sizes.push_back({1920, 1080});
    results.Section("clipview's picture area in this process, up to 1920 x 1080 (ms)",
                    {"new picture", "first paint", "screen copy", "paint, median", "paint, worst"});
    for (const Picture& picture : pictures) {
        std::vector<double> newPicture, first, copy, paints;
        for (int round = 0; round < reps; ++round) {
            const PaintTimes times = TimePaints(picture.path, picture.mimeType, sizes);
            newPicture.push_back(times.newPictureMs);
            first.push_back(times.firstMs);
            copy.push_back(times.copyMs);
            paints.push_back(times.firstMs);
            paints.insert(paints.end(), times.resizeMs.begin(), times.resizeMs.end());
        }
        results.Row(picture.label, {Ms(Median(newPicture)), Ms(Median(first)), Ms(Median(copy)),
                                    Ms(Median(paints)), Ms(*std::max_element(paints.begin(), paints.end()))});
    }
}

// clipview, plain Qt and the floor side by side, with the ratios, in the unit Ms or Mb.
void SideBySideRow(Results& section, const std::string& label,
                   const std::optional<double> (&values)[3], Cell (*unit)(std::optional<double>))
{
    section.Row(label, {unit(values[0]), unit(values[1]), unit(values[2]),
                        Times(Ratio(values[0], values[1])), Times(Ratio(values[0], values[2]))});
}

const std::vector<std::string> kSideBySide = {"clipview", "plain Qt", "floor", "clipview/Qt",
                                              "clipview/floor"};

// The floor viewer's picture colour: the probe's, as RRGGBB.
std::string Rrggbb(std::uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFF);
    return text;
}

int Run(const Options& options)
{
    Screen screen;
    const std::string& log = options.paths.at("log");
    // The smoke run checks that the harness works, not what memory costs: it does not wait.
    const std::chrono::seconds coldIdle = options.smoke ? 0s : kColdIdle;
    Measures measures(screen, log, coldIdle);
    const std::string viewer = options.paths.at("viewer");
    Program clipview{"clipview", {options.paths.at("clipview")}};
    Program plain{"plain Qt", {viewer, "plain"}};
    Program floor{"floor", {viewer, "floor", Rrggbb(kProbeColour)}};
    Program bare{"bare Qt", {viewer, "bare"}};
    for (Program* program : {&clipview, &plain, &floor, &bare})
        measures.LearnButtonColour(*program);

    std::vector<Picture> pictures = SyntheticPictures(options.paths.at("pictures"), options.smoke);
    if (options.paths.contains("corpus"))
        for (Picture& picture : CorpusPictures(options.paths.at("corpus")))
            pictures.push_back(std::move(picture));
    const std::vector<WindowSize> resizes = ResizeSeries(options.smoke ? 3 : 20);

    Results stages, others;
    stages.Section("clipview's steps alone (ms)", {"transfer", "decode", "scale", "rest"});
    others.Section("the same steps done otherwise, first touch (ms)",
                   {"Qt transfer", "Qt decode", "libdeflate", "small pages", "huge pages"});
    std::vector<std::pair<const Picture*, PictureRuns>> allRuns;
    for (const Picture& picture : pictures) {
        ClipboardHolder holder(screen, picture, log);
        // The floor draws its picture in the colour the watcher looks for.
        Program pictureFloor = floor;
        pictureFloor.argv.back() = Rrggbb(picture.probeColour);
        PictureRuns runs =
            RunPicture(measures, {&clipview, &plain, &pictureFloor}, picture, options.reps, resizes);
        const StageTimes times = MedianStages(picture.mimeType, options.reps);
        // The rest is counted against the warm click, as the steps alone start from warm memory.
        const auto mine = Median(runs.click[std::size_t(MemoryState::Warm)][0]);
        std::optional<double> rest;
        if (mine)
            rest = *mine - times.transferMs - times.decodeMs - times.scaleMs;
        stages.Row(picture.label,
                   {Ms(times.transferMs), Ms(times.decodeMs), Ms(times.scaleMs), Ms(rest)});
        others.Row(picture.label, {Ms(times.qtTransferMs), Ms(times.qtDecodeMs),
                                   times.inflateMs ? Ms(times.inflateMs) : NotApplicable(),
                                   Ms(times.touchMs), Ms(times.touchHugeMs)});
        allRuns.emplace_back(&picture, std::move(runs));
    }

    Results results;
    for (std::size_t s = 0; s < std::size(kStates); ++s)
        for (const bool worst : {false, true}) {
            results.Section(std::string("click to picture on screen, ") + kStateNames[s] + ", " +
                                (worst ? "worst" : "median") + " (ms)",
                            kSideBySide);
            for (const auto& [picture, runs] : allRuns) {
                std::optional<double> values[3];
                for (int p = 0; p < 3; ++p)
                    values[p] = worst ? Worst(runs.click[s][p]) : Median(runs.click[s][p]);
                SideBySideRow(results, picture->label, values, Ms);
            }
        }
    for (auto [name, field] :
         {std::pair{"VmRSS", &PictureRuns::rss}, std::pair{"VmHWM", &PictureRuns::hwm}}) {
        results.Section(std::string(name) + " after the click, median (MB)", kSideBySide);
        for (const auto& [picture, runs] : allRuns) {
            std::optional<double> values[3];
            for (int p = 0; p < 3; ++p)
                values[p] = Median((runs.*field)[p]);
            SideBySideRow(results, picture->label, values, Mb);
        }
    }
    for (std::size_t s = 0; s < std::size(kStates); ++s) {
        results.Section(std::string("VmRSS the picture added, ") + kStateNames[s] + ", median (MB)",
                        {"clipview", "plain Qt", "clipview/Qt"});
        for (const auto& [picture, runs] : allRuns) {
            const auto mine = Median(runs.addedRss[s][0]), theirs = Median(runs.addedRss[s][1]);
            results.Row(picture->label, {Mb(mine), Mb(theirs), Times(Ratio(mine, theirs))});
        }
    }

    const auto resized = std::find_if(allRuns.begin(), allRuns.end(),
                                      [](const auto& entry) { return entry.first->resized; });
    const PictureRuns& last = resized->second;
    results.Section("resize with the " + resized->first->label + " (ms)",
                    {"clipview", "plain Qt", "clipview/Qt"});
    const auto medianResize = std::pair{Median(last.resize[0]), Median(last.resize[1])};
    const auto worstResize = std::pair{Worst(last.resize[0]), Worst(last.resize[1])};
    results.Row("repaint, median of " + std::to_string(last.resize[0].size()),
                {Ms(medianResize.first), Ms(medianResize.second),
                 Times(Ratio(medianResize.first, medianResize.second))});
    results.Row("repaint, worst", {Ms(worstResize.first), Ms(worstResize.second),
                                   Times(Ratio(worstResize.first, worstResize.second))});
    const auto worstLater = std::pair{Worst(last.laterResize[0]), Worst(last.laterResize[1])};
    results.Row("repaint, worst after the first", {Ms(worstLater.first), Ms(worstLater.second),
                                                   Times(Ratio(worstLater.first, worstLater.second))});

    MeasureLaunch(measures, clipview, bare, options.reps, results);
    MeasurePaints(pictures, resizes, options.reps, results);

    std::printf("clipview bench: %d rounds after a warm-up, programs alternated, medians and "
                "worsts\n"
                "cold: the program idle %d s before the click, memory untouched; "
                "warm: 512 MB touched just before it\n\n%s%s",
                options.reps, int(coldIdle.count()),
                results.Text().c_str(), (stages.Text() + others.Text()).c_str());
    std::printf("rest = clipview's warm click to picture less transfer, decode and scale: events, "
                "drawing and waiting.\n");
    if (!options.tsv.empty())
        std::ofstream(options.tsv) << results.Tsv() << stages.Tsv() << others.Tsv();
    if (!results.Complete())
        std::fprintf(stderr, "clipview_bench_watch: some measures failed (- in the table)\n");
    return results.Complete() ? 0 : 1;
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    try {
        // For the Qt transfer step: QClipboard reads through the application's connection.
        // QApplication, since the paint timing shows clipview's own picture area.
        QApplication application(argc, argv);
        // As the plain Qt viewer does (bench/viewer/ViewerMain.cpp), so Qt decodes a 48 MP photo.
        QImageReader::setAllocationLimit(1024);
        return bench::Run(bench::ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "clipview_bench_watch: %s\n", error.what());
        return 1;
    }
}
