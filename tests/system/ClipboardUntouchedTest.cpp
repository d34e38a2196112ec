// SPDX-License-Identifier: MIT
// The program only reads the clipboard: once "Show pictures" has shown the picture, the owners
// of CLIPBOARD and of PRIMARY still own their selections and still give their own bytes.
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace clipview::systemtest {
namespace {

// xclip -quiet holds one selection until another program takes it, and then exits.
class SelectionOwner {
public:
    SelectionOwner(const std::string& selection, const std::string& type, const std::filesystem::path& file,
                   const ScratchDir& scratch)
        : selection_(selection), type_(type), file_(file),
          process_({"/usr/bin/xclip", "-quiet", "-selection", selection, "-t", type, "-i", file.string()},
                   scratch / ("xclip-" + selection))
    {
        // Owning takes a moment after the start; the selection's TARGETS tell when it is done.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!Offers(type) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
    }

    bool Running() { return process_.Running(); }
    // Still the owner, and giving exactly what it was started with.
    testing::AssertionResult Serves() const
    {
        const CommandResult read = Read(type_);
        if (read.status.code != 0)
            return testing::AssertionFailure() << selection_ << " gives no " << type_ << ": " << read.errors;
        if (read.output != ReadFile(file_))
            return testing::AssertionFailure() << selection_ << " gives " << read.output.size() << " other bytes";
        return testing::AssertionSuccess();
    }

private:
    bool Offers(const std::string& target) const
    {
        return Read("TARGETS").output.find(target) != std::string::npos;
    }

    CommandResult Read(const std::string& target) const
    {
        return RunCommand({"/usr/bin/xclip", "-o", "-selection", selection_, "-t", target}, 5s);
    }

    std::string selection_;
    std::string type_;
    std::filesystem::path file_;
    ChildProcess process_;
};

TEST(ClipboardUntouched, OwnersKeepBothSelectionsAfterAPictureIsShown)
{
    const QSize picture(320, 200);
    ScratchDir scratch;
    MakeQuadrantPicture(scratch / "picture.png", picture);
    WriteBytes(scratch / "selected.txt", "words a user selected elsewhere");
    SelectionOwner clipboard("clipboard", "image/png", scratch / "picture.png", scratch);
    SelectionOwner primary("primary", "UTF8_STRING", scratch / "selected.txt", scratch);
    ASSERT_TRUE(clipboard.Serves());
    ASSERT_TRUE(primary.Serves());
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    const QImage shot = ShowAndWaitForPicture(program, picture, face, 6);
    ASSERT_TRUE(ShowsQuadrants(shot, picture, face, 6, Buttons()));
    // Whatever the program did after drawing, in answer to the click, is done by now too.
    ASSERT_TRUE(WaitForEventsHandled(program.Window()));

    EXPECT_TRUE(clipboard.Running()) << "the CLIPBOARD owner lost its selection";
    EXPECT_TRUE(clipboard.Serves());
    EXPECT_TRUE(primary.Running()) << "the PRIMARY owner lost its selection";
    EXPECT_TRUE(primary.Serves());
    EXPECT_TRUE(ClosesWithZero(program));
}

} // namespace
} // namespace clipview::systemtest
