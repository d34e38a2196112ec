// SPDX-License-Identifier: MIT
// Pictures copied by real GTK 3, GTK 4 and Qt 6 programs. They encode a picture only when asked
// for it, taking seconds over a large one, and each type costs them differently: every picture
// shows, exactly, alpha kept, never the message.
#include "ChildProcess.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace clipview::systemtest {
namespace {

using namespace std::chrono_literals;

enum class Toolkit { Gtk3, Gtk4, Qt6 };

std::string NameOf(Toolkit toolkit)
{
    switch (toolkit) {
    case Toolkit::Gtk3: return "Gtk3";
    case Toolkit::Gtk4: return "Gtk4";
    case Toolkit::Qt6: return "Qt6";
    }
    return {};
}

std::vector<std::string> OwnerCommand(Toolkit toolkit, const std::filesystem::path& picture)
{
    switch (toolkit) {
    case Toolkit::Gtk3: return {"/usr/bin/python3", CLIPVIEW_GTK3_OWNER, picture};
    case Toolkit::Gtk4: return {"/usr/bin/python3", CLIPVIEW_GTK4_OWNER, picture};
    case Toolkit::Qt6: return {CLIPVIEW_QT_OWNER, picture};
    }
    return {};
}

struct CopiedPicture {
    const char* name;
    QSize size;
    // Per quadrant, in kQuadrantColours' order: half see-through at the top right and wholly at
    // the bottom right, where a type without alpha would show the colours instead of the face.
    std::array<int, 4> alphas;
};

void PrintTo(const CopiedPicture& picture, std::ostream* out)
{
    *out << picture.name;
}

constexpr std::array<int, 4> kOpaque{255, 255, 255, 255};
constexpr std::array<int, 4> kSeeThrough{255, 128, 255, 0};

const CopiedPicture kPictures[] = {
    {"Photo4MP", {2560, 1600}, kOpaque},      {"Photo8MP", {3840, 2160}, kOpaque},
    {"Photo48MP", {8000, 6000}, kOpaque},     {"Alpha4MP", {2560, 1600}, kSeeThrough},
    {"Alpha8MP", {3840, 2160}, kSeeThrough}, {"Alpha48MP", {8000, 6000}, kSeeThrough},
};

QColor OverFace(QColor colour, int alpha, QColor face)
{
    auto mix = [alpha](int over, int under) { return (over * alpha + under * (255 - alpha) + 127) / 255; };
    return QColor(mix(colour.red(), face.red()), mix(colour.green(), face.green()), mix(colour.blue(), face.blue()));
}

// A large picture takes a toolkit seconds to load and to encode, more under a sanitizer on a
// loaded machine; these bounds only tell slowness from a hang.
constexpr auto kOwnerStart = 120s;
constexpr auto kPictureBound = 150s;

class RealOwnerTest : public testing::TestWithParam<std::tuple<Toolkit, CopiedPicture>> {};

TEST_P(RealOwnerTest, ShowsThePictureExactly)
{
    const auto& [toolkit, picture] = GetParam();
    ScratchDir scratch;
    // A PNG, which every toolkit reads with straight alpha; barely compressed, so quick to write.
    const std::filesystem::path file = scratch / "copied.png";
    MakeNoisyQuadrantPicture(file, picture.size, picture.alphas, PngCompression::Least);
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    ChildProcess owner(OwnerCommand(toolkit, file), scratch / "owner");
    ASSERT_TRUE(owner.WaitForOutput("ready", kOwnerStart)) << "the owner did not start: " << owner.Errors();

    std::array<QColor, 4> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = OverFace(kQuadrantColours[i], picture.alphas[i], face);
    program.ClickAt(kShowButton.center());
    const QImage shot = WaitForShot(
        program.Window(),
        [&](const QImage& s) { return bool(ShowsQuadrants(s, picture.size, face, 12, Buttons(), colours)); },
        kPictureBound);
    EXPECT_TRUE(ShowsQuadrants(shot, picture.size, face, 12, Buttons(), colours));
    EXPECT_TRUE(VisibleWindows(kTitle).empty()) << "a message box came";
    EXPECT_TRUE(ClosesWithZero(program));
    owner.Signal(SIGKILL);
    owner.WaitForExit(5s);
}

INSTANTIATE_TEST_SUITE_P(X11, RealOwnerTest,
                         testing::Combine(testing::Values(Toolkit::Gtk3, Toolkit::Gtk4, Toolkit::Qt6),
                                          testing::ValuesIn(kPictures)),
                         [](const auto& info) {
                             return NameOf(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

} // namespace
} // namespace clipview::systemtest
