// SPDX-License-Identifier: MIT
// The program on real Wayland compositors: the PNG that wl-copy owns last is shown by "Show
// pictures" where the placement rule puts it, read through the program's own data device where
// the compositor serves it and through Qt's where it does not, and a clipboard with no picture
// brings up the message box.
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "ProgramOnCompositor.h"
#include "ScreenSearch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace clipview::waylandtest {
namespace {

using systemtest::AreaIs;

const auto kCompositors = testing::Values(Compositor::Weston, Compositor::Sway, Compositor::Mutter, Compositor::KWin);

std::string Describe(QRect rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

// How far the box's middle may stray from the main window's: the box's outline, found by what
// it changes on the screen, is uneven by a few pixels where its face meets the main window's.
// Weston's shell puts every new toplevel at a random spot, a parent or none, so it is not asked.
constexpr int kCentred = 12;

// The protocol log is long: its end holds what went wrong.
std::string Tail(const std::string& log)
{
    return log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
}

// Pictures copied and shown one after another; the last one is what the window must show.
struct CopySequence {
    const char* name;
    std::vector<QSize> pictures;
};

void PrintTo(const CopySequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

const CopySequence kSequences[] = {
    // Enlarged by a factor that is no whole number, so the rule's rounding shows at the edge.
    {"OnePicture", {{300, 170}}},
    // A tall picture, then a wide one: the second takes the first one's place wholly, so none of
    // the first stays below the second.
    {"SecondCopyReplacesTheFirst", {{160, 400}, {300, 170}}},
};

class WaylandClipboardOn : public testing::TestWithParam<std::tuple<Compositor, CopySequence>> {};

TEST_P(WaylandClipboardOn, ShowsTheLastPngCopiedScaledToFitAtTopLeft)
{
    const auto& [kind, sequence] = GetParam();
    ScratchDir scratch;
    CompositorSession compositor(scratch, kind);
    ASSERT_TRUE(compositor.Ready()) << compositor.Log();
    ProgramOnCompositor program(scratch, compositor);
    ASSERT_TRUE(program.Ready()) << "no main window with its two buttons; stderr ends: " << Tail(program.Log());
    const QRect client = program.Client();
    const QColor face(program.StartShot().pixel(client.topLeft()));
    ASSERT_TRUE(BoundingBox(program.StartShot(), client, IsPictureColour).isEmpty()) << "a picture before any click";

    std::vector<std::unique_ptr<ChildProcess>> owners;
    QImage shot;
    for (std::size_t i = 0; i < sequence.pictures.size(); ++i) {
        const std::filesystem::path picture = scratch / ("quadrants" + std::to_string(i) + ".png");
        systemtest::MakeQuadrantPicture(picture, sequence.pictures[i]);
        ASSERT_TRUE(program.Copy(picture, "image/png", owners.emplace_back())) << "copy " << i + 1;
        program.PressShow();
        ASSERT_TRUE(program.ShowsPicture(sequence.pictures[i], shot)) << "copy " << i + 1;
    }

    // The face colour fills the rest of the client area, right up to the picture's edges.
    const QRect expected = ExpectedPlace(client, sequence.pictures.back());
    const QRect below(client.left(), expected.bottom() + 1, client.width(), client.bottom() - expected.bottom());
    const QRect right(expected.right() + 1, client.top(), client.right() - expected.right(), client.height());
    if (!below.isEmpty()) {
        EXPECT_TRUE(AreaIs(shot, below, face)) << "below the picture";
    }
    if (!right.isEmpty()) {
        EXPECT_TRUE(AreaIs(shot, right, face)) << "right of the picture";
    }
    EXPECT_TRUE(program.Running());

    // The toplevel carries the id its desktop entry is named by.
    EXPECT_NE(program.Log().find(R"(set_app_id(")" CLIPVIEW_APP_ID R"("))"), std::string::npos);
    // Sway, mutter and KWin serve every offer: each picture came through our own pipe alone.
    // Weston serves only the offer it made last, Qt's, and closes ours empty: Qt's reading took over.
    const Reads reads = PictureReads(program.Log());
    const int copies = int(sequence.pictures.size());
    EXPECT_GE(reads.ours, copies);
    if (kind == Compositor::Weston) {
        EXPECT_GE(reads.qts, copies);
    } else {
        EXPECT_EQ(reads.qts, 0);
    }
}

// What the clipboard holds when "Show pictures" is pressed, none of it a picture.
struct NoPicture {
    const char* name;
    // Copied as UTF-8 text; nothing is copied without it.
    const char* text;
};

void PrintTo(const NoPicture& row, std::ostream* out)
{
    *out << row.name;
}

const NoPicture kNoPictures[] = {
    {"NothingCopied", nullptr},
    {"TextOnly", "no picture here"},
};

class WaylandClipboardWithoutPictureOn : public testing::TestWithParam<std::tuple<Compositor, NoPicture>> {};

TEST_P(WaylandClipboardWithoutPictureOn, GivesMessageBox)
{
    const auto& [kind, row] = GetParam();
    ScratchDir scratch;
    CompositorSession compositor(scratch, kind);
    ASSERT_TRUE(compositor.Ready()) << compositor.Log();
    // Nothing has been copied on this compositor: wl-paste agrees where it can tell. KWin tells a
    // client of no empty selection, so there wl-paste would wait for one until it is killed. It
    // takes the keyboard focus for a moment, so it asks before the program starts.
    if (row.text == nullptr && kind != Compositor::KWin) {
        const CommandResult listed = compositor.RunClient({"/usr/bin/wl-paste", "--list-types"});
        ASSERT_TRUE(listed.status.exited && listed.status.code != 0) << Describe(listed.status) << ": " << listed.output;
    }
    ProgramOnCompositor program(scratch, compositor);
    ASSERT_TRUE(program.Ready()) << "no main window with its two buttons; stderr ends: " << Tail(program.Log());

    // With nothing copied the window has had the focus since the compositor mapped it; a focus
    // click there would race with Qt's handling of the activation, which decides the box's parent.
    std::unique_ptr<ChildProcess> owner;
    const std::string textType = "text/plain;charset=utf-8";
    if (row.text != nullptr) {
        systemtest::WriteBytes(scratch / "text.txt", row.text);
        ASSERT_TRUE(program.Copy(scratch / "text.txt", textType, owner));
    }
    program.PressShow();
    QRect box;
    EXPECT_TRUE(program.MessageComesAndGoes(program.StartShot(), &box));
    // The box is the main window's modal child: mutter and KWin centre it across its parent, and
    // sway centres it on the output, as it did the main window. Mutter centres only a child it
    // knows for a dialog, and puts any other near the output's top-left corner.
    if (!box.isEmpty() && kind != Compositor::Weston) {
        const QRect client = program.Client();
        EXPECT_TRUE(client.contains(box.center()))
            << "the box at " << Describe(box) << " is not over the client area at " << Describe(client);
        EXPECT_NEAR(box.center().x(), client.center().x(), kCentred) << "the box at " << Describe(box);
    }
    if (row.text != nullptr) {
        EXPECT_NE(program.Log().find(".offer(\"" + textType + "\")"), std::string::npos) << "the text never reached the program";
    }
    EXPECT_TRUE(program.Running());
}

std::string NameOf(Compositor compositor, const char* row)
{
    return Name(compositor) + "_" + row;
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandClipboardOn, testing::Combine(kCompositors, testing::ValuesIn(kSequences)),
                         [](const auto& info) { return NameOf(std::get<0>(info.param), std::get<1>(info.param).name); });
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandClipboardWithoutPictureOn,
                         testing::Combine(kCompositors, testing::ValuesIn(kNoPictures)),
                         [](const auto& info) { return NameOf(std::get<0>(info.param), std::get<1>(info.param).name); });

} // namespace
} // namespace clipview::waylandtest
