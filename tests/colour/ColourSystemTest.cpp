// SPDX-License-Identifier: MIT
// Pictures tagged with colour profiles, through the real program: put on the clipboard by a real
// owner, shown with "Show pictures", read back from a screenshot pixel by pixel. Each patch shows
// within 2 levels of Little CMS's own conversion of the same stored pixels; untagged and sRGB
// pictures, and those whose profile cannot be used, show their stored pixels exactly.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "IccEmbedding.h"
#include "PictureChecks.h"
#include "SystemHarness.h"
#include "TestProfiles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

namespace clipview::systemtest {
namespace {

using namespace colourtest;

// Far from each other and from grey, one of them the green the task started from.
constexpr std::array<Rgb, 4> kPatches{Rgb{60, 180, 90}, Rgb{250, 20, 20}, Rgb{20, 20, 240}, Rgb{230, 200, 40}};
// Square, so the picture fills the area's height and no button covers a patch's middle.
const QSize kSmall(200, 200);
// Over twice the test screen's 1280 x 1024 on each side: the PNG is reduced as it decodes.
const QSize kLarge(2800, 2200);
constexpr int kTolerance = 2;

void WriteFile(const std::filesystem::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Rgb(const colourtest::Rgb& c)
{
    return "rgb(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

// The four patches as quadrants, written by ImageMagick in the format the name's extension
// says, the profile attached as it is (ImageMagick converts nothing for an untagged picture).
void MakePatches(const std::filesystem::path& file, QSize size, const std::optional<Profile>& profile,
                 const ScratchDir& scratch)
{
    const std::string half = std::to_string(size.width() / 2) + "x" + std::to_string(size.height() / 2);
    std::vector<std::string> command{"/usr/bin/convert", "-size", half, "xc:" + Rgb(kPatches[0]), "xc:" + Rgb(kPatches[1]),
                                     "+append", "(", "-size", half, "xc:" + Rgb(kPatches[2]), "xc:" + Rgb(kPatches[3]),
                                     "+append", ")", "-append", "-quality", "98"};
    if (profile) {
        WriteFile(scratch / "attached.icc", *profile);
        command.insert(command.end(), {"-profile", (scratch / "attached.icc").string()});
    }
    command.push_back(file.string());
    const CommandResult made = RunCommand(command, 120s);
    if (made.status.code != 0)
        throw std::runtime_error("convert failed: " + made.errors);
}

struct ColourCase {
    const char* name;
    const char* file;             // its extension picks the format
    const char* type;
    std::function<std::optional<Profile>()> attached; // by ImageMagick; none for an untagged picture
    // Applied to the written file's bytes, for what ImageMagick does not write.
    std::function<Bytes(const Bytes&)> edit = nullptr;
    // What the patches mean, which Little CMS converts from; none where they show as stored.
    std::function<std::optional<Profile>()> meaning = nullptr;
    std::function<std::optional<Profile>()> screen = [] { return std::optional<Profile>(); };
    QSize size = kSmall;
    // The screen's profile is set only once the program has shown the picture, as a colour
    // manager may set it at any time: the next press must use it.
    bool screenSetWhileRunning = false;
};

void PrintTo(const ColourCase& row, std::ostream* out)
{
    *out << row.name;
}

std::function<std::optional<Profile>()> Colord(const char* name)
{
    return [name] { return std::optional<Profile>(ColordProfile(name)); };
}

const std::function<std::optional<Profile>()> kNone = [] { return std::optional<Profile>(); };

// An untagged PNG as ImageMagick writes it carries gAMA and cHRM of sRGB's values; these edits
// put other chunks before them.
std::function<Bytes(const Bytes&)> WithChunk(const char* type, Bytes data)
{
    return [=](const Bytes& png) { return WithPngChunk(png, type, data); };
}

std::function<Bytes(const Bytes&)> WithIccp(std::function<Profile()> profile)
{
    return [=](const Bytes& png) { return WithIccpChunk(png, profile()); };
}

const ColourCase kCases[] = {
    {"AdobeRgbPng", "p.png", "image/png", Colord("AdobeRGB1998"), nullptr, Colord("AdobeRGB1998")},
    {"BuiltAdobeRgbPng", "p.png", "image/png", [] { return std::optional<Profile>(AdobeRgbMatrixProfile()); }, nullptr,
     [] { return std::optional<Profile>(AdobeRgbMatrixProfile()); }},
    {"ProPhotoJpeg", "p.jpg", "image/jpeg", Colord("ProPhotoRGB"), nullptr, Colord("ProPhotoRGB")},
    {"SwappedRedAndGreenWebp", "p.webp", "image/webp", Colord("SwappedRedAndGreen"), nullptr, Colord("SwappedRedAndGreen")},
    {"AdobeRgbTiff", "p.tiff", "image/tiff", Colord("AdobeRGB1998"), nullptr, Colord("AdobeRGB1998")},
    {"LargeAdobeRgbPngReducedAsItDecodes", "p.png", "image/png", Colord("AdobeRGB1998"), nullptr, Colord("AdobeRGB1998"),
     kNone, kLarge},
    {"LargeProPhotoJpegAtAnEighth", "p.jpg", "image/jpeg", Colord("ProPhotoRGB"), nullptr, Colord("ProPhotoRGB"), kNone,
     kLarge},
    // The screen's own profile, as a colour manager sets it on the root window.
    {"AdobeRgbPngOnASwappingScreen", "p.png", "image/png", Colord("AdobeRGB1998"), nullptr, Colord("AdobeRGB1998"),
     Colord("SwappedRedAndGreen")},
    {"UntaggedPngOnASwappingScreen", "p.png", "image/png", kNone, nullptr, nullptr, Colord("SwappedRedAndGreen")},
    {"AdobeRgbPngOnAScreenProfiledWhileRunning", "p.png", "image/png", Colord("AdobeRGB1998"), nullptr,
     Colord("AdobeRGB1998"), Colord("SwappedRedAndGreen"), kSmall, true},
    {"UntaggedPng", "p.png", "image/png", kNone},
    {"UntaggedJpeg", "p.jpg", "image/jpeg", kNone},
    {"SrgbChunkPng", "p.png", "image/png", kNone, WithChunk("sRGB", {0})},
    {"ColordSrgbPng", "p.png", "image/png", Colord("sRGB")},
    {"ColordSrgbJpeg", "p.jpg", "image/jpeg", Colord("sRGB")},
    {"ProPhotoGammaAndChromaticitiesPng", "p.png", "image/png", kNone,
     [](const Bytes& png) {
         const std::uint32_t chromaticities[8] = {34570, 35850, 73470, 26530, 15960, 84040, 3660, 100};
         return WithPngChunk(WithPngChunk(png, "cHRM", ChromaticitiesChunkData(chromaticities)), "gAMA",
                             GammaChunkData(55556));
     },
     [] {
         return std::optional<Profile>(
             GammaProfile(0.55556, {0.3457, 0.3585, 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.001}));
     }},
    // What cannot be used leaves the picture as stored.
    {"RefusedProfilePng", "p.png", "image/png", kNone, WithIccp([] { return Profile(400, 0x5A); })},
    {"CutShortProfilePng", "p.png", "image/png", kNone, WithIccp([] { return CutShort(ColordProfile("ProPhotoRGB"), 3000); })},
    {"GreyProfilePng", "p.png", "image/png", kNone, WithIccp(GreyProfile)},
};

// The middle of each quadrant of the picture as the window places it.
std::array<QPoint, 4> PatchCentres(QSize picture)
{
    const QRect placed = PlacedIn(picture, kClientSize);
    const int w = placed.width(), h = placed.height();
    return {placed.topLeft() + QPoint(w / 4, h / 4), placed.topLeft() + QPoint(3 * w / 4, h / 4),
            placed.topLeft() + QPoint(w / 4, 3 * h / 4), placed.topLeft() + QPoint(3 * w / 4, 3 * h / 4)};
}

// The pixels each patch stores, as the file holds them: exact in a PNG, near in a JPEG.
std::array<colourtest::Rgb, 4> StoredPatches(const std::filesystem::path& file)
{
    const QImage image(QString::fromStdString(file.string()));
    if (image.isNull())
        throw std::runtime_error("Qt cannot read " + file.string());
    std::array<colourtest::Rgb, 4> stored;
    for (int i = 0; i < 4; ++i) {
        const QRgb pixel = image.pixel(image.width() / 4 + (i % 2) * image.width() / 2, image.height() / 4 + (i / 2) * image.height() / 2);
        stored[std::size_t(i)] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    }
    return stored;
}

class ColourSystemTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourSystemTest, PatchesShowTheColoursTheyMean)
{
    const ColourCase& row = GetParam();
    ScratchDir scratch;
    const std::filesystem::path file = scratch / row.file;
    MakePatches(file, row.size, row.attached(), scratch);
    if (row.edit)
        WriteFile(file, row.edit(ReadFile(file)));
    const std::optional<Profile> screen = row.screen();
    const auto setScreenProfile = [&] {
        WriteFile(scratch / "screen.icc", *screen);
        return RunCommand({CLIPVIEW_SET_ROOT_PROFILE, (scratch / "screen.icc").string()}).status.code == 0;
    };
    if (screen && !row.screenSetWhileRunning) {
        ASSERT_TRUE(setScreenProfile());
    }
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());
    ClipboardOffer offer(row.type, file, scratch);
    ASSERT_TRUE(offer.Ready()) << row.name;

    const std::array<colourtest::Rgb, 4> stored = StoredPatches(file);
    const std::optional<Profile> meaning = row.meaning ? row.meaning() : std::nullopt;
    const int tolerance = meaning ? kTolerance : 0;
    std::array<colourtest::Rgb, 4> expected;
    for (std::size_t i = 0; i < 4; ++i)
        expected[i] = meaning ? Converted(*meaning, screen.value_or(Profile{}), stored[i]) : stored[i];
    const std::array<QPoint, 4> centres = PatchCentres(row.size);
    const auto near = [&](const QImage& s, std::size_t i) {
        const QRgb shown = s.pixel(centres[i]);
        return std::abs(qRed(shown) - expected[i][0]) <= tolerance && std::abs(qGreen(shown) - expected[i][1]) <= tolerance
               && std::abs(qBlue(shown) - expected[i][2]) <= tolerance;
    };

    program.ClickAt(kShowButton.center());
    QImage shot = WaitForShot(program.Window(), [&](const QImage& s) {
        return std::ranges::all_of(centres, [&](QPoint p) { return QColor(s.pixel(p)) != face; });
    });
    if (row.screenSetWhileRunning) {
        ASSERT_TRUE(setScreenProfile());
        program.ClickAt(kShowButton.center());
        shot = WaitForShot(program.Window(), [&](const QImage& s) {
            return near(s, 0) && near(s, 1) && near(s, 2) && near(s, 3);
        });
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const QRgb shown = shot.pixel(centres[i]);
        EXPECT_TRUE(near(shot, i)) << row.name << ", patch " << i << " stored " << Rgb(stored[i]) << ": shows "
                                   << Rgb({qRed(shown), qGreen(shown), qBlue(shown)}) << ", expected " << Rgb(expected[i]);
    }
    EXPECT_TRUE(ClosesWithZero(program)) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, ColourSystemTest, testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

} // namespace
} // namespace clipview::systemtest
