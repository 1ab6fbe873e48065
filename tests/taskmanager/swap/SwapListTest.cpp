/*
 * Tests the swap-list text form and the frame limit that goes with it. parseSwapList reads
 * comma-separated frame numbers into a sorted vector, or returns an error naming the broken piece,
 * and can check the numbers against a SwapFrameLimit. formatSwapList writes the dialog's form with
 * a trailing comma, which parses back to the same list. swapFrameLimit takes the shortest video of
 * a Task whose properties its VideoPropertiesReader can read.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Task.h"
#include "taskmanager/swap/SwapList.h"

namespace quovis {
namespace {

using Frames = std::vector<int32_t>;

// An empty reason marks a text that must parse to frames. Otherwise frames is ignored and the
// reason must appear within the error.
struct ListCase {
    std::string text;
    Frames frames;       // when it reads
    std::string reason;  // when it fails: a part of the reason, naming the piece
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class TypedList : public ::testing::TestWithParam<ListCase> {};

TEST_P(TypedList, ReadsOrNamesTheBrokenPiece) {
    const ListCase& c = GetParam();
    const auto read = parseSwapList(c.text, std::nullopt);
    if (c.reason.empty()) {
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, c.frames);
    } else {
        // The wrongly accepted result is printed to show what was read.
        ASSERT_FALSE(read) << "read as " << ::testing::PrintToString(*read);
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
    }
}

// Pieces are sorted and duplicates kept, and a single trailing comma is allowed but a second makes
// an empty piece. Leading zeros read as decimal, and blanks, tabs and line ends around a piece are
// ignored. Signs, hex and 0 are refused, and values above 2147483647 are too large.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedList,
    ::testing::Values(
        ListCase{"100,250,400", {100, 250, 400}, ""},
        ListCase{"100,250,400,", {100, 250, 400}, ""},  // as the dialog writes it
        ListCase{"400, 100 ,250", {100, 250, 400}, ""}, ListCase{"100,100", {100, 100}, ""},
        ListCase{"0100", {100}, ""},  // decimal, never octal
        ListCase{"08,09", {8, 9}, ""}, ListCase{" 7 ,\r\n 8,\t", {7, 8}, ""},
        ListCase{"2147483647", {2147483647}, ""}, ListCase{"", {}, "The list is empty."},
        ListCase{" \n ", {}, "The list is empty."},
        ListCase{"100,,250", {}, "Piece 2 of the list is empty"},
        ListCase{",100", {}, "Piece 1 of the list is empty"},
        ListCase{" , ,", {}, "Piece 1 of the list is empty"},
        ListCase{"100,250,400,,", {}, "Piece 4 of the list is empty"},
        ListCase{"100 250", {}, "\"100 250\" is not one frame number"},
        ListCase{"100;250", {}, "\"100;250\" is not a frame number"},
        ListCase{"100,-5", {}, "\"-5\" is not a frame number"},
        ListCase{"12,1x", {}, "\"1x\" is not a frame number"},
        ListCase{"0x10", {}, "\"0x10\" is not a frame number"},
        ListCase{"+3", {}, "\"+3\" is not a frame number"},
        ListCase{"0", {}, "\"0\" is not a frame number: frames count from 1"},
        ListCase{"5,2147483648", {}, "\"2147483648\" is too large"},
        ListCase{"99999999999999999999999", {}, "\"99999999999999999999999\" is too large"}));

TEST(SwapList, NumbersLieWithinTheShortestVideo) {
    // With 600 frames the highest allowed number is 599, and the error names the shortest video.
    const SwapFrameLimit limit{600, "b.avi"};
    EXPECT_EQ(parseSwapList("1,599", limit).value_or(Frames{}), (Frames{1, 599}));
    const auto tooFar = parseSwapList("100,600", limit);
    ASSERT_FALSE(tooFar);
    EXPECT_EQ(tooFar.error(),
              "\"600\" is not a frame of every video: swap frames lie in 1 .. 599, as \"b.avi\", "
              "the shortest video, has 600 frames.");
}

TEST(SwapList, FormatsAsTheDialogShowsIt) {
    EXPECT_EQ(formatSwapList({100, 250, 400}), "100,250,400,");
    EXPECT_EQ(formatSwapList({}), "");
    const Frames frames{3, 3, 70, 2147483647};
    // Formatting then parsing gives the same list back, duplicates and the largest int32 included.
    EXPECT_EQ(parseSwapList(formatSwapList(frames), std::nullopt).value_or(Frames{}), frames);
}

// Knows only the paths in its map, and reading any other path fails, as for a video that cannot be
// opened.
class FixedProperties : public VideoPropertiesReader {
public:
    explicit FixedProperties(std::map<std::string, int32_t> frameCounts)
        : frameCounts_(std::move(frameCounts)) {}
    bool read(const std::string& path, VideoProperties& out) override {
        const auto found = frameCounts_.find(path);
        if (found == frameCounts_.end()) return false;
        // Resetting the output first means no field keeps an earlier value; only the size and
        // frame count are set.
        out = VideoProperties{};
        out.width = 96;
        out.height = 64;
        out.frameCount = found->second;
        return true;
    }

private:
    std::map<std::string, int32_t> frameCounts_;
};

// The limit comes from the shortest video whose properties are known; a video
// that cannot be opened sets none.
TEST(SwapList, TheLimitIsTheShortestKnownVideo) {
    FixedProperties properties({{"a.avi", 700}, {"b.avi", 600}, {"c.avi", 600}});
    Task task(&properties);
    // A task with no videos has no limit.
    EXPECT_FALSE(swapFrameLimit(task));
    task.addVideo("missing.avi", false);
    // A video whose properties cannot be read sets no limit either.
    EXPECT_FALSE(swapFrameLimit(task));
    for (const char* path : {"a.avi", "b.avi", "c.avi"}) task.addVideo(path, false);
    const auto limit = swapFrameLimit(task);
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->frameCount, 600);
    // b.avi and c.avi tie at 600 frames, and b.avi, added first, is the one named.
    EXPECT_EQ(limit->videoPath, "b.avi");
}

}  // namespace
}  // namespace quovis
