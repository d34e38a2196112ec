// SPDX-License-Identifier: MIT
// Tests of the clipboard reader against real owners in other processes on a private X server:
// xclip, and owner_multi playing good and hostile owners.
#include "SelectionReader.h"

#include "Exception.h"
#include "OwnerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <thread>
#include <variant>

using clipview::x11::SelectionReader;
using clipview::transfer::TransferLimits;
using namespace std::chrono_literals;

namespace {

using ByteVector = std::vector<std::uint8_t>;
using Command = std::vector<std::string>;

// Only tells a started xclip from a hung one.
constexpr auto kHangBound = 30s;

// Deadlines far beyond what any read here needs, even under a sanitizer on a loaded machine, yet
// within ctest's time limit, which tells an answer from a hang: only the rows about a deadline
// race a clock.
constexpr TransferLimits kPatient{.answer = 20s, .silence = 20s, .total = 40s, .maxBytes = std::size_t{1} << 30};

constexpr TransferLimits AtMost(std::size_t maxBytes)
{
    TransferLimits limits = kPatient;
    limits.maxBytes = maxBytes;
    return limits;
}

// One deadline small and the others far off, so a failure's message shows which ended it.
constexpr TransferLimits kShortAnswer{.answer = 300ms, .silence = 20s, .total = 30s, .maxBytes = std::size_t{1} << 30};
const std::string kAnswerEnded = "the clipboard owner did not answer within 300 ms";
constexpr TransferLimits kShortSilence{.answer = 20s, .silence = 300ms, .total = 30s, .maxBytes = std::size_t{1} << 30};
const std::string kSilenceEnded = "the clipboard owner sent nothing for 300 ms";

const std::map<std::string, std::size_t> kSampleSizes{
    {"small", 1000}, {"medium", 600 * 1024}, {"big", 30 << 20}};

// A private folder for the samples, removed when the tests end.
struct SampleDirectory {
    SampleDirectory()
    {
        std::string pattern = std::filesystem::temp_directory_path() / "clipview-x11.XXXXXX";
        path = mkdtemp(pattern.data());
    }
    ~SampleDirectory() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The path of a sample file of random bytes, written on first use.
std::string Sample(const std::string& name)
{
    static const SampleDirectory directory;
    auto path = directory.path / name;
    if (!std::filesystem::exists(path)) {
        std::mt19937 random(static_cast<unsigned>(kSampleSizes.at(name)));
        std::vector<std::uint32_t> words(kSampleSizes.at(name) / 4 + 1);
        std::generate(words.begin(), words.end(), random);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()),
                   static_cast<std::streamsize>(kSampleSizes.at(name)));
    }
    return path;
}

ByteVector Contents(const std::string& name)
{
    std::ifstream file(Sample(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sample names in braces, such as "{big}", stand for the paths of the samples. They are
// written only when a test starts its owner, so listing the tests writes nothing.
Command Expand(Command command)
{
    for (std::string& argument : command) {
        auto open = argument.find('{');
        if (open != std::string::npos)
            argument = argument.substr(0, open) +
                       Sample(argument.substr(open + 1, argument.size() - open - 2));
    }
    return command;
}

Command Xclip(const std::string& type, const std::string& sample)
{
    return {"xclip", "-quiet", "-selection", "clipboard", "-t", type, "-i", "{" + sample + "}"};
}

Command OwnerMulti(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), CLIPVIEW_OWNER_MULTI);
    return arguments;
}

// The whole chain of a failure, for the report of a read that should have worked.
std::string Describe(const Exception& failure)
{
    std::string text = failure.Message();
    for (const Exception* inner = failure.InnerException(); inner != nullptr;
         inner = inner->InnerException())
        text += ": " + inner->Message();
    return text;
}

// The innermost message of the failure call ends in, which names the deadline or the fault
// behind it.
std::string FailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EClipboardException& failure) {
        return failure.BaseException().Message();
    }
    return "(no failure)";
}

// Starts the owner and returns once it holds the clipboard. xclip says nothing when it is
// ready, so for it the reader asks until something is offered.
std::unique_ptr<OwnerProcess> StartOwner(const Command& command, SelectionReader& reader)
{
    if (command.empty())
        return nullptr;
    bool isXclip = command.front() == "xclip";
    auto owner = std::make_unique<OwnerProcess>(
        Expand(command), isXclip ? ReadySignal::None : ReadySignal::PrintsReady);
    for (auto start = std::chrono::steady_clock::now(); isXclip && reader.Targets(kPatient).empty();) {
        if (std::chrono::steady_clock::now() - start > kHangBound)
            throw std::runtime_error("xclip did not take the clipboard");
        std::this_thread::sleep_for(20ms);
    }
    return owner;
}

// What a failure must say, innermost.
struct Failure {
    std::string message;
};

struct TargetsCase {
    const char* name;
    Command owner;
    TransferLimits limits;
    // Names that must be listed, or the failure the listing must end in.
    std::variant<std::vector<std::string>, Failure> expected;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const TargetsCase& c, std::ostream* out) { *out << c.name; }

class TargetsTest : public ::testing::TestWithParam<TargetsCase> {};

TEST_P(TargetsTest, ListsWhatTheOwnerOffers)
{
    const TargetsCase& c = GetParam();
    SelectionReader reader;
    auto owner = StartOwner(c.owner, reader);
    if (const auto* failure = std::get_if<Failure>(&c.expected)) {
        EXPECT_EQ(FailureOf([&] { reader.Targets(c.limits); }), failure->message) << c.name;
        return;
    }
    std::vector<std::string> targets;
    try {
        targets = reader.Targets(c.limits);
    } catch (const Exception& failure) {
        FAIL() << c.name << ": " << Describe(failure);
    }
    const auto& listed = std::get<std::vector<std::string>>(c.expected);
    if (listed.empty()) {
        EXPECT_TRUE(targets.empty()) << c.name;
    }
    for (const std::string& type : listed) {
        EXPECT_NE(std::find(targets.begin(), targets.end(), type), targets.end())
            << c.name << ": " << type << " missing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, TargetsTest,
    ::testing::Values(
        TargetsCase{"NoOwner", {}, kPatient, std::vector<std::string>{}},
        TargetsCase{"Xclip", Xclip("image/png", "small"), kPatient, std::vector<std::string>{"image/png"}},
        TargetsCase{"ThreeTypes",
                    OwnerMulti({"image/png={small}", "image/bmp={medium}", "text/plain={small}"}), kPatient,
                    std::vector<std::string>{"TARGETS", "image/png", "image/bmp", "text/plain"}},
        TargetsCase{"SilentOwner", OwnerMulti({"--mode=silent", "image/png={small}"}), kShortAnswer,
                    Failure{kAnswerEnded}},
        TargetsCase{"ListNotOfAtoms", OwnerMulti({"--mode=bad-targets", "image/png={small}"}), kPatient,
                    Failure{"the clipboard owner sent a malformed list of types"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The image types an owner offers are found however many other types it lists before them.
TEST(OfferedAmong, SearchesTheWholeListInTheCandidatesOrder)
{
    const struct {
        const char* desc;
        Command owner;
        std::vector<std::string> offered;
    } cases[] = {
        {"no owner", {}, {}},
        {"600 types before the picture", OwnerMulti({"--mode=many-targets", "image/png={small}"}), {"image/png"}},
        {"candidates' order, not the owner's", OwnerMulti({"image/bmp={small}", "text/plain={small}", "image/png={small}"}),
         {"image/png", "image/bmp"}},
    };
    for (const auto& c : cases) {
        SelectionReader reader;
        auto owner = StartOwner(c.owner, reader);
        EXPECT_EQ(reader.OfferedAmong({"image/png", "image/gif", "image/bmp"}, kPatient), c.offered) << c.desc;
    }
}

enum class Outcome { Bytes, FirstHalf, Refused, Fails };

struct ReadCase {
    const char* name;
    Command owner;
    std::string type;
    TransferLimits limits;
    Outcome outcome;
    // The sample the bytes must equal, for Bytes and FirstHalf; for Fails, what the failure must
    // say, innermost.
    std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, ReadsOrSaysWhyNot)
{
    const ReadCase& c = GetParam();
    SelectionReader reader;
    auto owner = StartOwner(c.owner, reader);
    if (c.outcome == Outcome::Fails) {
        EXPECT_EQ(FailureOf([&] { reader.Read(c.type, c.limits); }), c.expected) << c.name;
        return;
    }
    std::optional<clipview::transfer::Bytes> bytes;
    try {
        bytes = reader.Read(c.type, c.limits);
    } catch (const Exception& failure) {
        FAIL() << c.name << ": " << Describe(failure);
    }
    if (c.outcome == Outcome::Refused) {
        EXPECT_FALSE(bytes.has_value()) << c.name;
        return;
    }
    ASSERT_TRUE(bytes.has_value()) << c.name;
    ByteVector expected = Contents(c.expected);
    if (c.outcome == Outcome::FirstHalf)
        expected.resize(expected.size() / 2);
    // Compared by size first, so a mismatch of megabytes does not print them all.
    ASSERT_EQ(bytes->size(), expected.size()) << c.name;
    EXPECT_TRUE(std::ranges::equal(*bytes, expected)) << c.name;
}

const Command kThreeTypes =
    OwnerMulti({"image/png={small}", "image/bmp={medium}", "text/plain={big}"});

INSTANTIATE_TEST_SUITE_P(
    Owners, ReadTest,
    ::testing::Values(
        ReadCase{"Xclip", Xclip("image/png", "small"), "image/png", kPatient, Outcome::Bytes, "small"},
        ReadCase{"XclipLarge", Xclip("image/png", "big"), "image/png", kPatient, Outcome::Bytes,
                 "big"},
        ReadCase{"FirstOfThree", kThreeTypes, "image/png", kPatient, Outcome::Bytes, "small"},
        ReadCase{"SecondOfThreeIncremental", kThreeTypes, "image/bmp", kPatient, Outcome::Bytes,
                 "medium"},
        ReadCase{"Incremental30MB", kThreeTypes, "text/plain", kPatient, Outcome::Bytes, "big"},
        ReadCase{"TypeNotOffered", kThreeTypes, "STRING", kPatient, Outcome::Refused, ""},
        ReadCase{"NameNeverInterned", kThreeTypes, "image/x-never-interned", kPatient,
                 Outcome::Refused, ""},
        ReadCase{"NoOwner", {}, "STRING", kPatient, Outcome::Refused, ""},
        ReadCase{"Truncated", OwnerMulti({"--mode=truncate", "image/png={medium}"}), "image/png",
                 kPatient, Outcome::FirstHalf, "medium"},
        ReadCase{"SilentOwner", OwnerMulti({"--mode=silent", "image/png={small}"}), "image/png",
                 kShortAnswer, Outcome::Fails, kAnswerEnded},
        // An owner that encodes for longer than the silence deadline before its answer.
        ReadCase{"SlowToAnswer", OwnerMulti({"--delay=900", "image/png={small}"}), "image/png", kShortSilence,
                 Outcome::Bytes, "small"},
        ReadCase{"StallsAfterAnswering", OwnerMulti({"--chunk=4096", "--stall-at=100000", "image/png={medium}"}),
                 "image/png", kShortSilence, Outcome::Fails, kSilenceEnded},
        // Told at once, long before any deadline, by the server.
        ReadCase{"OwnerDiesMidTransfer", OwnerMulti({"--mode=die", "image/png={medium}"}),
                 "image/png", kPatient, Outcome::Fails, "the clipboard owner went away"},
        ReadCase{"ClipboardTakenMidTransfer", OwnerMulti({"--mode=handover", "--chunk=4096", "image/png={medium}"}),
                 "image/png", kPatient, Outcome::Fails, "another program took the clipboard"},
        ReadCase{"AnswerInAnotherProperty", OwnerMulti({"--mode=other-property", "image/png={small}"}),
                 "image/png", kPatient, Outcome::Fails, "the clipboard owner answered in a property it was not given"},
        ReadCase{"AnnouncedButNotStored", OwnerMulti({"--mode=unstored", "image/png={small}"}), "image/png",
                 kPatient, Outcome::Fails, "the clipboard owner announced data it did not store"},
        // Past 256 KB the owner needs BIG-REQUESTS; the reader takes the property in one reply.
        ReadCase{"LargeSingleProperty", OwnerMulti({"--chunk=1048576", "image/png={medium}"}),
                 "image/png", kPatient, Outcome::Bytes, "medium"},
        ReadCase{"PropertyOverLimit", kThreeTypes, "image/png", AtMost(999), Outcome::Fails,
                 "the data is larger than the limit of 999 bytes"},
        // The owner's size hint alone is over the limit.
        ReadCase{"IncrementalOverLimit", kThreeTypes, "image/bmp", AtMost(300 * 1024),
                 Outcome::Fails, "the data is larger than the limit of 307200 bytes"},
        // Every chunk comes within the silence limit; only the limit on the whole read ends it.
        ReadCase{"SlowPastTotal", OwnerMulti({"--delay=100", "--chunk=1024", "image/png={medium}"}),
                 "image/png", {.answer = 10s, .silence = 10s, .total = 1s}, Outcome::Fails,
                 "the transfer took longer than 1000 ms in all"},
        // A chunk every 100 ms for five seconds: each one restarts the one-second silence
        // deadline, with room a loaded machine cannot eat.
        ReadCase{"SlowButSteady", OwnerMulti({"--delay=100", "--chunk=12288", "image/png={medium}"}),
                 "image/png", {.answer = 20s, .silence = 1s, .total = 30s, .maxBytes = std::size_t{1} << 30},
                 Outcome::Bytes, "medium"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectionReader, ReadAfterAnAbandonedOneGetsTheRightBytes)
{
    // The owner answers the abandoned read late; its answer must not leak into the next read.
    SelectionReader reader;
    OwnerProcess owner(Expand(OwnerMulti({"--delay=300", "image/png={medium}"})),
                       ReadySignal::PrintsReady);
    EXPECT_EQ(FailureOf([&] { reader.Read("image/png", {.answer = 100ms, .silence = 10s, .total = 10s}); }),
              "the clipboard owner did not answer within 100 ms");
    std::optional<clipview::transfer::Bytes> bytes;
    try {
        bytes = reader.Read("image/png", kPatient);
    } catch (const Exception& failure) {
        FAIL() << Describe(failure);
    }
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(std::ranges::equal(*bytes, Contents("medium")));
}

TEST(SelectionReader, ThrowsWhenTheDisplayCannotBeOpened)
{
    const char* display = std::getenv("DISPLAY");
    std::string saved = display != nullptr ? display : "";
    setenv("DISPLAY", ":9999", 1);
    EXPECT_THROW(SelectionReader(), EClipboardException);
    setenv("DISPLAY", saved.c_str(), 1);
}

} // namespace
