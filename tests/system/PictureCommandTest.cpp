// SPDX-License-Identifier: MIT
// "Show pictures" against what real owners put on the clipboard: a decodable picture shows
// where the placement rule puts it; anything else brings the message, and the window keeps
// what it showed and goes on working.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace clipview::systemtest {
namespace {

using Offer = std::function<std::unique_ptr<ClipboardOffer>(const ScratchDir&)>;

struct PictureCommand {
    const char* name;
    const char* description;
    Offer offer;          // returns nullptr for an empty clipboard
    QSize picture;        // empty when the message is expected
    int tolerance = 6;    // JPEG changes colours a little
    std::chrono::seconds bound = 20s;
};

void PrintTo(const PictureCommand& row, std::ostream* out)
{
    *out << row.description;
}

// The picture shown before each row, of a shape no row uses, so a change is plain to see.

Offer Picture(const char* file, QSize size, const char* type)
{
    return [=](const ScratchDir& scratch) {
        MakeQuadrantPicture(scratch / file, size);
        return std::make_unique<ClipboardOffer>(type, scratch / file, scratch);
    };
}

Offer Truncated(const char* file, const char* type)
{
    return [=](const ScratchDir& scratch) {
        MakeQuadrantPicture(scratch / file, QSize(640, 480));
        CopyTruncated(scratch / file, scratch / "cut", 0.5);
        return std::make_unique<ClipboardOffer>(type, scratch / "cut", scratch);
    };
}

Offer Bytes(const std::string& bytes, const char* type)
{
    return [=](const ScratchDir& scratch) {
        WriteBytes(scratch / "bytes", bytes);
        return std::make_unique<ClipboardOffer>(type, scratch / "bytes", scratch);
    };
}

Offer Owner(std::vector<std::string> options, const char* type, QSize size, bool noisy = false)
{
    return [=](const ScratchDir& scratch) {
        const std::string file = std::string("owned.") + (std::string(type) == "image/jpeg" ? "jpg" : "png");
        noisy ? MakeNoisyQuadrantPicture(scratch / file, size) : MakeQuadrantPicture(scratch / file, size);
        std::vector<std::string> arguments = options;
        arguments.push_back(std::string(type) + "=" + (scratch / file).string());
        return std::make_unique<ClipboardOffer>(arguments, scratch);
    };
}

const PictureCommand kRows[] = {
    {"Png", "a PNG", Picture("p.png", {320, 200}, "image/png"), {320, 200}},
    {"Bmp", "a BMP taller than wide", Picture("p.bmp", {160, 240}, "image/bmp"), {160, 240}},
    {"Jpeg", "a JPEG too tall once it fills the width", Picture("p.jpg", {640, 480}, "image/jpeg"), {640, 480}, 24},
    {"TextOnly", "text only", Bytes("no picture here", "UTF8_STRING"), {}},
    {"FileListOnly", "a file list naming a picture", Bytes("file:///tmp/picture.png\r\n", "text/uri-list"), {}},
    {"NoOwner", "an empty clipboard", [](const ScratchDir&) { return std::unique_ptr<ClipboardOffer>(); }, {}},
    {"GarbagePngBesideBmp", "a garbage PNG offered before a valid BMP",
     [](const ScratchDir& scratch) {
         WriteBytes(scratch / "garbage", "\x89PNG\r\n\x1a\nthis is not a picture");
         MakeQuadrantPicture(scratch / "valid.bmp", {160, 240});
         return std::make_unique<ClipboardOffer>(
             std::vector<std::string>{"image/png=" + (scratch / "garbage").string(),
                                      "image/bmp=" + (scratch / "valid.bmp").string()},
             scratch);
     },
     {160, 240}},
    {"TruncatedPng", "the first half of a PNG", Truncated("t.png", "image/png"), {}},
    {"TruncatedJpeg", "the first half of a JPEG", Truncated("t.jpg", "image/jpeg"), {}},
    {"TruncatedBmp", "the first half of a BMP", Truncated("t.bmp", "image/bmp"), {}},
    {"PngBomb", "a 30000 x 30000 1-bit PNG",
     [](const ScratchDir& scratch) {
         MakePngBomb(scratch / "bomb.png", {30000, 30000});
         return std::make_unique<ClipboardOffer>("image/png", scratch / "bomb.png", scratch);
     },
     {}},
    {"LargePhotoJpeg", "an 8000 x 6000 photo-like JPEG", Owner({}, "image/jpeg", {8000, 6000}, true), {8000, 6000}, 40, 90s},
    {"LargeIncrementalPng", "a 7680 x 4320 PNG sent in INCR chunks", Owner({}, "image/png", {7680, 4320}, true),
     {7680, 4320}, 24, 90s},
    // An owner that never answers must cost a second or so, not the minute a naive read waits.
    {"SilentOwner", "an owner that never answers", Owner({"--mode=silent"}, "image/png", {320, 200}), {}, 6, 3s},
    {"DyingOwner", "an owner that dies after the first chunk", Owner({"--mode=die", "--chunk=4096"}, "image/png", {320, 200}),
     {}, 6, 3s},
};

class PictureCommandTest : public testing::TestWithParam<PictureCommand> {};

TEST_P(PictureCommandTest, ShowsThePictureOrTheMessage)
{
    const PictureCommand& row = GetParam();
    ScratchDir scratch;
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    QImage before;
    ASSERT_TRUE(ShowBaselinePicture(program, scratch, face, before));
    const std::unique_ptr<ClipboardOffer> offer = row.offer(scratch);
    ASSERT_TRUE(offer == nullptr || offer->Ready()) << row.description << ": the owner did not start";

    if (!row.picture.isEmpty()) {
        const QImage shot = ShowAndWaitForPicture(program, row.picture, face, row.tolerance, row.bound);
        EXPECT_TRUE(ShowsQuadrants(shot, row.picture, face, row.tolerance, Buttons())) << row.description;
        EXPECT_TRUE(VisibleWindows(kTitle).empty()) << row.description << ": a message came as well";
    } else {
        program.ClickAt(kShowButton.center());
        ASSERT_TRUE(MessageComesAndGoes(program, row.bound)) << row.description;
        EXPECT_TRUE(SameOutside(before, program.Shot(), Buttons())) << row.description << ": the window changed";
        // Still working: Clear hides the picture.
        program.ClickAt(kClearButton.center());
        const QImage cleared = WaitForShot(program.Window(), [&](const QImage& shot) { return QColor(shot.pixel(2, 2)) == face; });
        EXPECT_TRUE(AreaIs(cleared, QRect(0, 0, kShowButton.left() - 2, kClientSize.height()), face)) << row.description;
    }
    EXPECT_TRUE(ClosesWithZero(program)) << row.description;
}

INSTANTIATE_TEST_SUITE_P(Clipboard, PictureCommandTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<PictureCommand>& info) { return std::string(info.param.name); });

} // namespace
} // namespace clipview::systemtest
