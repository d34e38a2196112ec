// SPDX-License-Identifier: MIT
// The pure rules: the application title, the error report's text, and picture placement.
#include "ApplicationTitle.h"
#include "Exception.h"
#include "ExceptionReport.h"
#include "Placement.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace clipview {
namespace {

// Feeds tables of inputs to ApplicationTitleFromPath, ExceptionReportText and PlacePicture and
// compares the results with values written out by hand. Rows are independent of one another, and
// each carries a description that is printed when it fails. Only the test of nested causes builds
// its inputs step by step, innermost exception first.
TEST(ApplicationTitle, FollowsTheExecutableName)
{
    const std::string longDirectory = "/" + std::string(300, 'd');
    // The title is the last path component up to its first dot, with the first character kept and
    // the rest lowered: ABC.DEF.EXE gives ABC, then Abc. A name that starts with a dot leaves
    // nothing before it, hence the empty title.
    const struct {
        const char* desc;
        std::string path;
        std::string title;
    } cases[] = {
        {"plain name", "/usr/bin/clipview", "clipview"},
        {"several dots, upper case", "/opt/ABC.DEF.EXE", "Abc"},
        {"first letter kept as it is", "/x/cLIPVIEW", "clipview"},
        {"Cyrillic lowered too", "/x/ПРОСМОТР.bin", "Просмотр"},
        {"path longer than 256 characters", longDirectory + "/Viewer.app", "Viewer"},
        {"name starting with a dot", "/x/.hidden", ""},
        {"no directory", "Tool", "Tool"},
        {"first character outside the basic plane", "/x/\U0001D400BC", "\U0001D400bc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.desc;
}

// The rows fit one boundary in character codes: a text ending in code 46, the full stop, or below
// stays as it is, while 47, the slash, and above gains a full stop. That is why a question mark
// gets one and an exclamation mark does not. An empty text stays empty.
TEST(ExceptionReport, EndsTextsWithAFullStopByTheLastCharacter)
{
    const struct {
        const char* desc;
        std::string message;
        std::string shown;
    } cases[] = {
        {"letter", "Disk full", "Disk full."},
        {"digit", "Error 42", "Error 42."},
        {"question mark", "Why?", "Why?."},
        {"full stop", "Done.", "Done."},
        {"exclamation mark", "Stop!", "Stop!"},
        {"parenthesis", "Failed (twice)", "Failed (twice)"},
        {"space", "Trailing ", "Trailing "},
        {"slash, code 47", "a/b/", "a/b/."},
        {"empty", "", ""},
        {"non-ASCII letter", "Нет", "Нет."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceptionReportText(Exception(c.message)), c.shown) << c.desc;
}

TEST(ExceptionReport, ShowsTheInnermostCauseUnlessItIsEmpty)
{
    const Exception root("Permission denied");
    const Exception middle("Cannot read layout", root);
    EXPECT_EQ(ExceptionReportText(Exception("Start-up failed", middle)), "Permission denied.");

    // With an empty root the report falls back to the outermost message; the middle one is passed
    // over although it has text.
    const Exception emptyRoot("");
    const Exception middleOfEmpty("Cannot read layout", emptyRoot);
    EXPECT_EQ(ExceptionReportText(Exception("Start-up failed", middleOfEmpty)), "Start-up failed.");
}

TEST(Placement, FitsWithProportionsKeptAtTheTopLeft)
{
    // One side meets the area and the other follows in proportion, with the fraction dropped:
    // 800x600 in 200x100 gives 100 * 800 / 600 = 133. The 1/7 row expects 70 although 497 * 100 /
    // 700 is exactly 71, so multiplying before dividing would fail it. A picture without width or
    // height gets the whole area, and an extreme ratio may leave a side of zero.
    const struct {
        const char* desc;
        int w, h, cw, ch;
        PlacementRect expected;
    } cases[] = {
        {"wide, width-bound", 1400, 700, 700, 497, {0, 0, 700, 350}},
        {"tall, enlarged", 100, 400, 700, 497, {0, 0, 124, 497}},
        {"square", 300, 300, 700, 497, {0, 0, 497, 497}},
        {"very wide", 2000, 100, 700, 497, {0, 0, 700, 35}},
        {"same size as the area", 700, 497, 700, 497, {0, 0, 700, 497}},
        {"1/7 rounds below: 70, not 71", 100, 700, 700, 497, {0, 0, 70, 497}},
        {"no width", 0, 100, 700, 497, {0, 0, 700, 497}},
        {"no height", 100, 0, 700, 497, {0, 0, 700, 497}},
        {"one pixel", 1, 1, 700, 497, {0, 0, 497, 497}},
        {"wide picture, height-bound in a tall area", 800, 600, 200, 100, {0, 0, 133, 100}},
        {"tall picture, width-bound in a wide-enough area", 300, 400, 100, 497, {0, 0, 100, 133}},
        // A square picture takes the area's shorter side down either branch of the rule, so no
        // row can show which branch it goes down; this one shows the width bounding it.
        {"square, width-bound in a tall area", 497, 497, 300, 700, {0, 0, 300, 300}},
        {"largest picture in a large area", 32768, 8192, 7680, 4320, {0, 0, 7680, 1920}},
        {"extreme ratio", 32768, 1, 700, 497, {0, 0, 700, 0}},
        {"extreme tall ratio", 1, 32768, 700, 497, {0, 0, 0, 497}},
        {"empty area", 640, 480, 0, 0, {0, 0, 0, 0}},
    };
    // Position is compared along with size, so centring a picture in its area would fail here.
    for (const auto& c : cases)
        EXPECT_EQ(PlacePicture(c.w, c.h, c.cw, c.ch), c.expected)
            << c.desc << ": " << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
}

} // namespace
} // namespace clipview
