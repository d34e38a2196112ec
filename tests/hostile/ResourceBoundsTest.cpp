// SPDX-License-Identifier: MIT
// Two hundred pictures in a row through the real program: memory, descriptors and X resources
// come back to where the first round of twenty left them.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "ProgramResources.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>


namespace clipview::systemtest {
namespace {

// Neighbours differ in shape, so each picture is told from the one before on the screen.
const QSize kSizes[] = {{200, 400}, {320, 200}, {1600, 1200}, {1024, 256}};
const QSize kEightK(7680, 4320);
constexpr int kRound = 20; // nineteen small and medium pictures, then an 8K one
constexpr int kPictures = 200;

QSize PictureAt(int index)
{
    return index % kRound == kRound - 1 ? kEightK : kSizes[index % kRound % std::size(kSizes)];
}

std::string FileFor(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height()) + ".png";
}

// The picture is on the screen before the handler has let go of what it read; once the program
// has answered a ping, the handler has returned.
ProgramResources MeasureWhenSettled(ProgramSession& program)
{
    EXPECT_TRUE(WaitForEventsHandled(program.Window()));
    return MeasureProgram(program.Process().Pid());
}

TEST(ResourceBounds, TwoHundredPicturesLeaveNothingBehind)
{
    ScratchDir scratch;
    std::vector<std::string> owner{"--mode=cycle"};
    for (QSize size : kSizes)
        MakeQuadrantPicture(scratch / FileFor(size), size);
    MakeQuadrantPicture(scratch / FileFor(kEightK), kEightK);
    for (int i = 0; i < kRound; ++i)
        owner.push_back("image/png=" + (scratch / FileFor(PictureAt(i))).string());
    // One owner for the whole run hands out the next picture of its round at every read.
    ClipboardOffer offer(owner, scratch);
    ASSERT_TRUE(offer.Ready());
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    ProgramResources firstRound;
    for (int i = 0; i < kPictures; ++i) {
        const QSize size = PictureAt(i);
        const QImage shot = ShowAndWaitForPicture(program, size, face, 6, 60s);
        ASSERT_TRUE(ShowsQuadrants(shot, size, face, 6, Buttons()))
            << "picture " << i + 1 << ", " << FileFor(size) << "; stderr: " << program.Process().Errors();
        if (i == kRound - 1)
            firstRound = MeasureWhenSettled(program);
    }
    // Both measurements are taken with an 8K picture on the screen, so they hold the same.
    const ProgramResources last = MeasureWhenSettled(program);
    const std::string both = "after the first round: " + Describe(firstRound) + "\nat the end: " + Describe(last);
    RecordProperty("measured", both);

    // Qt's worker threads come and go as pictures are scaled, each with an event descriptor of
    // its own; the other descriptors must not grow.
    EXPECT_LE(last.openDescriptors, firstRound.openDescriptors) << both;
    EXPECT_LE(last.xPixmapBytes, firstRound.xPixmapBytes) << both;
    for (const auto& [type, count] : last.xResources)
        EXPECT_LE(count, firstRound.xResources[type]) << type << "\n" << both;
    EXPECT_TRUE(ClosesWithZero(program));

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "resident memory is not bounded under AddressSanitizer: freed memory waits in its "
                    "quarantine; LeakSanitizer checks for leaks instead. "
                 << both;
#endif
    // The allocator keeps freed heap for reuse and Qt's caches settle after a while; 32 MB
    // allows for that, yet not for keeping even the smallest picture (320 KB decoded) of each
    // of the 180 later presses.
    EXPECT_LE(last.residentKiB, firstRound.residentKiB + 32 * 1024) << both;
}

} // namespace
} // namespace clipview::systemtest
