// SPDX-License-Identifier: MIT
// "Show pictures" against what real owners put on the clipboard, honest or hostile: a decodable
// picture shows where the placement rule puts it; anything else brings the message, the window
// keeps what it showed, and the program goes on to show the next good picture and to clear it.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "IccEmbedding.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "SystemHarness.h"
#include "TestProfiles.h"
#include "TagWriter.h"
#include "TaggedPictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace clipview::systemtest {
namespace {

using Offer = std::function<std::unique_ptr<ClipboardOffer>(const ScratchDir&)>;

// How much the program may use while it reads.
enum class Memory { AsStarted, LittleAddressSpaceLeft };

struct ClipboardCase {
    const char* name;
    const char* description;
    Offer offer;         // returns nullptr for an empty clipboard
    QSize picture;       // empty when the message is expected
    int tolerance = 6;   // JPEG and noise change colours a little
    // Presses on "Show pictures" while the message is up, which its modality must swallow.
    int pressesWhileShown = 0;
    Memory memory = Memory::AsStarted;
    // The most the read may add to the program's peak resident memory, where that is the point.
    std::optional<std::int64_t> peakGrowthKiB = std::nullopt;
};

void PrintTo(const ClipboardCase& row, std::ostream* out)
{
    *out << row.description;
}

// Only tells an answer from a hang: the reader's own deadlines are 100 seconds for the owner's
// answer, then a second of silence and ten seconds for the transfer, and the machine may be slow
// and running under a sanitizer.
constexpr auto kHangBound = 150s;
constexpr int kNoisy = 24;
// Noisy, so the PNG is a few hundred KB and travels in many chunks.
const QSize kTransferred(400, 300);
// The picture shown after a message, of a shape no row uses.
const QSize kLater(320, 200);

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

// owner_multi offering a noisy picture, of the type its file's extension names, with options
// made from the file's size.
Offer OwnerOfSize(std::function<std::vector<std::string>(std::uintmax_t fileSize)> options,
                  const char* file = "sent.png", QSize size = kTransferred)
{
    return [=](const ScratchDir& scratch) {
        MakeNoisyQuadrantPicture(scratch / file, size);
        std::vector<std::string> arguments = options(std::filesystem::file_size(scratch / file));
        const char* type = std::filesystem::path(file).extension() == ".jpg" ? "image/jpeg" : "image/png";
        arguments.push_back(std::string(type) + "=" + (scratch / file).string());
        return std::make_unique<ClipboardOffer>(arguments, scratch);
    };
}

Offer Owner(std::vector<std::string> options, const char* file = "sent.png", QSize size = kTransferred)
{
    return OwnerOfSize([=](std::uintmax_t) { return options; }, file, size);
}

// Damaged EXIF data in a picture that is fine: shown as stored, as if it carried no tag.
const QSize kDamagedExif(288, 160);

Offer WithExif(const char* file, const char* type, std::vector<std::uint8_t> tiff)
{
    return [=](const ScratchDir& scratch) {
        MakeQuadrantPictureWithExif(scratch / file, kDamagedExif, tiff);
        return std::make_unique<ClipboardOffer>(type, scratch / file, scratch);
    };
}

std::vector<std::uint8_t> CutShort(std::vector<std::uint8_t> tiff, std::size_t size)
{
    tiff.resize(size);
    return tiff;
}

// A quadrant PNG carrying the profile in an iCCP chunk.
Offer PngWithProfile(std::function<colourtest::Profile()> profile)
{
    return [=](const ScratchDir& scratch) {
        MakeQuadrantPicture(scratch / "plain.png", {320, 200});
        std::ifstream in(scratch / "plain.png", std::ios::binary);
        const colourtest::Bytes png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const colourtest::Bytes tagged = colourtest::WithIccpChunk(png, profile());
        WriteBytes(scratch / "tagged.png", std::string(tagged.begin(), tagged.end()));
        return std::make_unique<ClipboardOffer>("image/png", scratch / "tagged.png", scratch);
    };
}

// Only text on offer, so all that is tested is how the reader takes the owner's list of types.
Offer TextOwner(std::vector<std::string> options)
{
    return [=](const ScratchDir& scratch) {
        WriteBytes(scratch / "text", "no picture here");
        std::vector<std::string> arguments = options;
        arguments.push_back("text/plain=" + (scratch / "text").string());
        return std::make_unique<ClipboardOffer>(arguments, scratch);
    };
}

const ClipboardCase kRows[] = {
    {"Png", "a PNG", Picture("p.png", {320, 200}, "image/png"), {320, 200}},
    {"Bmp", "a BMP taller than wide", Picture("p.bmp", {160, 240}, "image/bmp"), {160, 240}},
    {"Jpeg", "a JPEG too tall once it fills the width", Picture("p.jpg", {640, 480}, "image/jpeg"), {640, 480}, 24},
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
    {"LargePhotoJpeg", "an 8000 x 6000 photo-like JPEG", Owner({}, "large.jpg", {8000, 6000}), {8000, 6000}, 40},
    {"LargeIncrementalPng", "a 7680 x 4320 PNG sent in INCR chunks", Owner({}, "large.png", {7680, 4320}), {7680, 4320},
     kNoisy},
    // The INCR size is a hint: a reader that stopped at it would cut the picture short.
    {"MoreThanAnnounced", "an INCR size of 1000 bytes, then a whole picture",
     Owner({"--chunk=4096", "--announce=1000"}), kTransferred, kNoisy},
    {"ExifLoopingDirectory", "a JPEG whose EXIF directory links back to itself",
     WithExif("loop.jpg", "image/jpeg", WriteTiffStructure({.entries = {{1, kTiffShort, 1, 6}}, .nextDirectory = 8})),
     kDamagedExif, 24},
    {"ExifOrientationNine", "a PNG whose EXIF orientation is 9", WithExif("nine.png", "image/png", OrientationExif(9)),
     kDamagedExif},
    {"ExifCutShort", "a WebP whose EXIF data ends inside its directory",
     WithExif("cut.webp", "image/webp", CutShort(OrientationExif(6), 20)), kDamagedExif},
    {"ExifDirectoryPastTheEnd", "a JPEG whose EXIF directory lies past the end of its data",
     WithExif("far.jpg", "image/jpeg",
              WriteTiffStructure({.order = TiffByteOrder::Big, .directoryOffset = 4000,
                                  .entries = {{kOrientationTag, kTiffShort, 1, 6}}})),
     kDamagedExif, 24},

    // A profile that cannot be used leaves the picture as stored.
    {"RefusedProfile", "a PNG whose profile Little CMS refuses",
     PngWithProfile([] { return colourtest::Profile(400, 0x5A); }), {320, 200}},
    {"TruncatedProfile", "a PNG whose Adobe RGB profile is cut short",
     PngWithProfile([] { return colourtest::CutShort(colourtest::ColordProfile("AdobeRGB1998"), 3000); }), {320, 200}},
    {"GreyProfileOnRgb", "a PNG of RGB pixels with a grey profile", PngWithProfile(colourtest::GreyProfile), {320, 200}},

    {"TextOnly", "text only", Bytes("no picture here", "UTF8_STRING"), {}},
    {"FileListOnly", "a file list naming a picture", Bytes("file:///tmp/picture.png\r\n", "text/uri-list"), {}},
    {"NoOwner", "an empty clipboard", [](const ScratchDir&) { return std::unique_ptr<ClipboardOffer>(); }, {}},
    {"TextUnderPngType", "text offered as image/png", Bytes("this is text, not a picture\n", "image/png"), {}},
    {"TruncatedPng", "the first half of a PNG", Truncated("t.png", "image/png"), {}},
    {"TruncatedJpeg", "the first half of a JPEG", Truncated("t.jpg", "image/jpeg"), {}},
    {"TruncatedBmp", "the first half of a BMP", Truncated("t.bmp", "image/bmp"), {}},
    {"PngBomb", "a 30000 x 30000 1-bit PNG",
     [](const ScratchDir& scratch) {
         MakePngBomb(scratch / "bomb.png", {30000, 30000});
         return std::make_unique<ClipboardOffer>("image/png", scratch / "bomb.png", scratch);
     },
     {}},
    {"SilentOwner", "an owner that never answers", Owner({"--mode=silent"}), {}},
    {"DyingOwner", "an owner that dies after the first chunk", Owner({"--mode=die", "--chunk=4096"}), {}},
    {"StallHalfWay", "an INCR transfer that stops half-way",
     OwnerOfSize([](std::uintmax_t size) {
         return std::vector<std::string>{"--chunk=4096", "--stall-at=" + std::to_string(size / 2)};
     }),
     {}},
    // Under the byte limit: a reader that made room for the size by touching it would take a
    // gigabyte of memory before the owner fell silent.
    {"HugeAnnouncedSize", "an INCR size of 1 GB, one chunk, then silence",
     Owner({"--chunk=4096", "--announce=1000000000", "--stall-at=1"}), {}, 6, 0, Memory::AsStarted, 64 * 1024},
    {"EndlessChunks", "chunks that never end", Owner({"--mode=endless", "--chunk=65536", "--delay=5"}), {}},
    {"RestartedTransfer", "a new INCR header half-way, then the data again", Owner({"--mode=restart", "--chunk=4096"}),
     {}},
    {"HundredsOfTypes", "TARGETS listing 600 invented types", TextOwner({"--mode=many-targets"}), {}},
    {"GarbageAtoms", "TARGETS listing numbers that name no atom", TextOwner({"--mode=garbage-targets"}), {}},
    {"OwnerChangesMidTransfer", "another client takes the clipboard after the first INCR chunk",
     Owner({"--mode=handover", "--chunk=4096"}), {}},
    {"PressesWhileMessageShows", "three more presses on Show pictures while the message is up",
     Bytes("this is text, not a picture\n", "image/png"), {}, 6, 3},
    // The same picture as LargeIncrementalPng, which takes more than the room left to read it.
    {"OutOfMemory", "a 7680 x 4320 PNG in INCR chunks, with 16 MB of address space left",
     Owner({}, "large.png", {7680, 4320}), {}, 6, 0, Memory::LittleAddressSpaceLeft},
};

// A field of /proc/PID/status in KiB, such as VmHWM, the peak resident memory; -1 when unread.
std::int64_t StatusKiB(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":"))
            return std::stoll(line.substr(field.size() + 1));
    return -1;
}

// The address space the running program may use from now on, or no limit. Only the soft limit
// moves, so lifting it again needs no privilege.
bool LimitAddressSpace(pid_t pid, std::optional<std::int64_t> limitKiB)
{
    const std::string soft = limitKiB ? std::to_string(*limitKiB * 1024) : "unlimited";
    return RunCommand({"/usr/bin/prlimit", "--pid", std::to_string(pid), "--as=" + soft + ":"}).status.code == 0;
}

// A box the program brought is up once it has handled the events that brought it.
testing::AssertionResult NoBoxOnceHandled(ProgramSession& program)
{
    if (!WaitForEventsHandled(program.Window()))
        return testing::AssertionFailure() << "the program did not answer a ping";
    if (!VisibleWindows(kTitle).empty())
        return testing::AssertionFailure() << "a message box is up";
    return testing::AssertionSuccess();
}

class PictureCommandTest : public testing::TestWithParam<ClipboardCase> {};

// Every request the owner was sent came from the program's own X11 reading, never Qt's: only
// its deadlines meet a stalling owner at once. xclip tells nothing of its requests.
testing::AssertionResult AskedByTheProgramsOwnReading(const ClipboardOffer* offer)
{
    if (offer == nullptr)
        return testing::AssertionSuccess();
    for (const std::string& property : offer->PropertiesAskedInto()) {
        if (property != "CLIPVIEW_SELECTION")
            return testing::AssertionFailure() << "a request to the owner named " << property;
    }
    return testing::AssertionSuccess();
}

TEST_P(PictureCommandTest, ShowsThePictureOrTheMessage)
{
    const ClipboardCase& row = GetParam();
    ScratchDir scratch;
    MakeQuadrantPicture(scratch / "later.png", kLater);
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());
    const pid_t pid = program.Process().Pid();

    QImage before;
    ASSERT_TRUE(ShowBaselinePicture(program, scratch, face, before));
    std::unique_ptr<ClipboardOffer> offer = row.offer(scratch);
    ASSERT_TRUE(offer == nullptr || offer->Ready()) << row.description << ": the owner did not start";
    const std::int64_t peakBefore = StatusKiB(pid, "VmHWM");
    if (row.memory == Memory::LittleAddressSpaceLeft) {
        ASSERT_TRUE(LimitAddressSpace(pid, StatusKiB(pid, "VmSize") + 16 * 1024));
    }

    if (!row.picture.isEmpty()) {
        const QImage shot = ShowAndWaitForPicture(program, row.picture, face, row.tolerance, kHangBound);
        EXPECT_TRUE(ShowsQuadrants(shot, row.picture, face, row.tolerance, Buttons())) << row.description;
        EXPECT_TRUE(NoBoxOnceHandled(program)) << row.description << ": a message came with the picture";
        EXPECT_TRUE(AskedByTheProgramsOwnReading(offer.get())) << row.description;
        EXPECT_TRUE(ClosesWithZero(program)) << row.description;
        return;
    }

    program.ClickAt(kShowButton.center());
    const std::optional<WindowId> box = WaitForWindow(kTitle, kHangBound);
    ASSERT_TRUE(box) << row.description << ": no message; program "
                     << (program.Process().Running() ? "running" : "gone") << "; stderr: " << program.Process().Errors();
    EXPECT_EQ(TransientFor(*box), program.Window()) << row.description;
    if (row.peakGrowthKiB) {
        EXPECT_LT(StatusKiB(pid, "VmHWM") - peakBefore, *row.peakGrowthKiB) << row.description << ": peak memory grew";
    }
    for (int i = 0; i < row.pressesWhileShown; ++i)
        program.ClickAt(kShowButton.center());
    if (row.pressesWhileShown > 0) {
        ASSERT_TRUE(WaitForEventsHandled(program.Window())) << row.description; // the presses, and any box they bring
        EXPECT_EQ(VisibleWindows(kTitle).size(), 1u) << row.description << ": boxes stacked";
    }
    EXPECT_EQ(ReadMessageText(*box), kNoPictureText) << row.description;
    PressReturn();
    ASSERT_TRUE(WaitUntilNoWindow(kTitle)) << row.description << ": a box stayed after Return";
    // Presses kept back and replayed after the box closed would bring it again.
    EXPECT_TRUE(NoBoxOnceHandled(program)) << row.description;
    ASSERT_TRUE(program.Process().Running()) << row.description << ": " << program.Process().Errors();
    EXPECT_TRUE(SameOutside(before, program.Shot(), Buttons())) << row.description << ": the window changed";

    // Still working: the next good picture shows, and Clear hides it.
    if (row.memory == Memory::LittleAddressSpaceLeft) {
        ASSERT_TRUE(LimitAddressSpace(pid, std::nullopt));
    }
    EXPECT_TRUE(AskedByTheProgramsOwnReading(offer.get())) << row.description;
    offer.reset();
    ClipboardOffer later("image/png", scratch / "later.png", scratch);
    ASSERT_TRUE(later.Ready());
    const QImage shot = ShowAndWaitForPicture(program, kLater, face, 6, kHangBound);
    EXPECT_TRUE(ShowsQuadrants(shot, kLater, face, 6, Buttons())) << row.description << ": the next good picture";
    EXPECT_TRUE(NoBoxOnceHandled(program)) << row.description << ": a message came with the good picture";
    program.ClickAt(kClearButton.center());
    const QRect area(0, 0, kShowButton.left() - 2, kClientSize.height());
    const QImage cleared = WaitForShot(program.Window(), [&](const QImage& s) { return bool(AreaIs(s, area, face)); });
    EXPECT_TRUE(AreaIs(cleared, area, face)) << row.description << ": Clear";

    EXPECT_TRUE(ClosesWithZero(program)) << row.description;
}

INSTANTIATE_TEST_SUITE_P(Clipboard, PictureCommandTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<ClipboardCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace clipview::systemtest
