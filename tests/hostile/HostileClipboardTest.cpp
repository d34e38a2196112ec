// SPDX-License-Identifier: MIT
// Hostile clipboard owners against the real program: each ends in the no-picture message, the
// window keeps its picture untouched, and the program goes on to show the next good picture.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>

namespace clipview::systemtest {
namespace {

using Offer = std::function<std::unique_ptr<ClipboardOffer>(const ScratchDir&)>;

struct HostileOwner {
    const char* name;
    const char* description;
    Offer offer;
    // How long the message may take: a bound on a hang, well past the reader's own deadlines
    // (1 s of silence, 10 s for one whole read).
    std::chrono::seconds bound;
    // Presses on "Show pictures" while the message is up, which its modality must swallow.
    int pressesWhileShown = 0;
};

void PrintTo(const HostileOwner& row, std::ostream* out)
{
    *out << row.description;
}

const QSize kLater(320, 200);
// Noisy, so the PNG is a few hundred KB and travels in many chunks.
const QSize kTransferred(400, 300);

// An owner_multi offering a noisy PNG under image/png; options may refer to the file's size.
Offer Owner(std::function<std::vector<std::string>(std::uintmax_t fileSize)> options)
{
    return [=](const ScratchDir& scratch) {
        MakeNoisyQuadrantPicture(scratch / "sent.png", kTransferred);
        std::vector<std::string> arguments = options(std::filesystem::file_size(scratch / "sent.png"));
        arguments.push_back("image/png=" + (scratch / "sent.png").string());
        return std::make_unique<ClipboardOffer>(arguments, scratch);
    };
}

Offer Owner(std::vector<std::string> options)
{
    return Owner([=](std::uintmax_t) { return options; });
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

// A PNG signature and then megabytes of noise: it can only fail to decode.
std::string NoiseAfterSignature(std::size_t size)
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    std::minstd_rand random(11);
    while (bytes.size() < size)
        bytes.push_back(char(random()));
    return bytes;
}

Offer TextAsPng()
{
    return [](const ScratchDir& scratch) {
        WriteBytes(scratch / "text", "this is text, not a picture\n");
        return std::make_unique<ClipboardOffer>("image/png", scratch / "text", scratch);
    };
}

const HostileOwner kRows[] = {
    // Under the byte limit, so the reader must not trust the size to reserve its memory.
    {"HugeAnnouncedSize", "an INCR size of 1 GB, one chunk, then silence",
     Owner({"--chunk=4096", "--announce=1000000000", "--stall-at=1"}), 5s},
    {"MoreThanAnnounced", "an INCR size of 1000 bytes, then 4 MB",
     [](const ScratchDir& scratch) {
         WriteBytes(scratch / "noise", NoiseAfterSignature(4 << 20));
         return std::make_unique<ClipboardOffer>(
             std::vector<std::string>{"--chunk=65536", "--announce=1000", "image/png=" + (scratch / "noise").string()},
             scratch);
     },
     8s},
    {"StallHalfWay", "an INCR transfer that stops half-way",
     Owner([](std::uintmax_t size) {
         return std::vector<std::string>{"--chunk=4096", "--stall-at=" + std::to_string(size / 2)};
     }),
     5s},
    // The 10 s limit on one read ends it; the message must follow soon after.
    {"EndlessChunks", "chunks that never end", Owner({"--mode=endless", "--chunk=65536", "--delay=5"}), 13s},
    {"RestartedTransfer", "a new INCR header half-way, then the data again", Owner({"--mode=restart", "--chunk=4096"}),
     8s},
    {"HundredsOfTypes", "TARGETS listing 600 invented types", TextOwner({"--mode=many-targets"}), 5s},
    {"GarbageAtoms", "TARGETS listing numbers that name no atom", TextOwner({"--mode=garbage-targets"}), 5s},
    {"TextUnderPngType", "text offered as image/png", TextAsPng(), 5s},
    {"OwnerChangesMidTransfer", "another client takes the clipboard after the first INCR chunk",
     Owner({"--mode=handover", "--chunk=4096"}), 5s},
    {"PressesWhileMessageShows", "three more presses on Show pictures while the message is up", TextAsPng(), 5s, 3},
};

class HostileClipboardTest : public testing::TestWithParam<HostileOwner> {};

TEST_P(HostileClipboardTest, EndsInTheMessageAndKeepsThePicture)
{
    const HostileOwner& row = GetParam();
    ScratchDir scratch;
    MakeQuadrantPicture(scratch / "later.png", kLater);
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    QImage before;
    ASSERT_TRUE(ShowBaselinePicture(program, scratch, face, before));
    std::unique_ptr<ClipboardOffer> offer = row.offer(scratch);
    ASSERT_TRUE(offer->Ready()) << row.description << ": the owner did not start";

    program.ClickAt(kShowButton.center());
    const std::optional<WindowId> box = WaitForWindow(kTitle, row.bound);
    ASSERT_TRUE(box) << row.description << ": no message within " << row.bound.count()
                     << " s; program " << (program.Process().Running() ? "running" : "gone")
                     << "; stderr: " << program.Process().Errors();
    EXPECT_EQ(TransientFor(*box), program.Window()) << row.description;
    for (int i = 0; i < row.pressesWhileShown; ++i)
        program.ClickAt(kShowButton.center());
    if (row.pressesWhileShown > 0) {
        ASSERT_TRUE(WaitForEventsHandled(program.Window())) << row.description; // the presses, and any box they bring
        EXPECT_EQ(VisibleWindows(kTitle).size(), 1u) << row.description << ": boxes stacked";
    }
    EXPECT_EQ(ReadMessageText(*box), kNoPictureText) << row.description;
    PressReturn();
    ASSERT_TRUE(WaitUntilNoWindow(kTitle)) << row.description << ": a box stayed after Return";
    if (row.pressesWhileShown > 0) {
        // Presses kept back and replayed after the box closed would bring it again.
        ASSERT_TRUE(WaitForEventsHandled(program.Window())) << row.description;
        EXPECT_TRUE(VisibleWindows(kTitle).empty()) << row.description << ": a press came through later";
    }
    ASSERT_TRUE(program.Process().Running()) << row.description << ": " << program.Process().Errors();
    EXPECT_TRUE(SameOutside(before, program.Shot(), Buttons())) << row.description << ": the window changed";

    offer.reset();
    ClipboardOffer later("image/png", scratch / "later.png", scratch);
    ASSERT_TRUE(later.Ready());
    const QImage shot = ShowAndWaitForPicture(program, kLater, face, 6);
    EXPECT_TRUE(ShowsQuadrants(shot, kLater, face, 6, Buttons())) << row.description << ": the next good picture";
    EXPECT_TRUE(VisibleWindows(kTitle).empty()) << row.description << ": a message came with the good picture";

    EXPECT_TRUE(ClosesWithZero(program)) << row.description;
}

INSTANTIATE_TEST_SUITE_P(Owners, HostileClipboardTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<HostileOwner>& info) { return std::string(info.param.name); });

} // namespace
} // namespace clipview::systemtest
