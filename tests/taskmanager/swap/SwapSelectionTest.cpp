/*
 * Tests for choosing swap frames from candidate frames. Each selection takes the candidate nearest
 * the middle of its range, then shares the rest of the budget between the left and right halves,
 * and an odd one left over goes to the right. A candidate is skipped when it lies within the
 * minimum distance of a range end or of a frame already chosen. A budget of -1 only counts what
 * could be chosen.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "taskmanager/swap/SwapSelection.h"

namespace quovis {
namespace {

using Frames = std::vector<int32_t>;

// Evenly spaced over frames 0 to 600, so the middle pick of 300 leaves two candidates on each
// side.
const Frames kEveryHundred = {100, 200, 300, 400, 500};

struct SelectionCase {
    const char* what;
    Frames candidates;
    int32_t frameCount;
    int32_t minDistance;
    int32_t budget;
    // With budget 3 this is {300, 100, 400}: one frame for each half. Between 100 and 200 around a
    // middle of 150, the earlier one wins.
    Frames chosen;  // in the order of selection
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.what;
}

class Selection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, ChoosesTheMiddleFirstThenTheLeftThenTheRightHalf) {
    const SelectionCase& c = GetParam();
    Frames chosen;
    // The range is 0 up to frameCount, and chosen frames are appended in order.
    selectSwapFrames(chosen, c.candidates, 0, c.frameCount, c.minDistance, c.budget);
    EXPECT_EQ(chosen, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Selection,
    ::testing::Values(
        SelectionCase{"budget 1 takes the middle", kEveryHundred, 600, 50, 1, {300}},
        SelectionCase{
            "budget 2 gives the one left to the right half", kEveryHundred, 600, 50, 2, {300, 400}},
        SelectionCase{"budget 3 shares evenly", kEveryHundred, 600, 50, 3, {300, 100, 400}},
        SelectionCase{"a large budget takes every candidate",
                      kEveryHundred,
                      600,
                      50,
                      10,
                      {300, 100, 200, 400, 500}},
        SelectionCase{
            "a distance of 120 leaves only the middle", kEveryHundred, 600, 120, 10, {300}},
        SelectionCase{"a budget of 0 takes nothing", kEveryHundred, 600, 50, 0, {}},
        SelectionCase{"no candidates", {}, 600, 50, 5, {}},
        SelectionCase{"a candidate too near an end is never taken", {40, 560}, 600, 50, 5, {}},
        SelectionCase{
            "of two at equal distance from the middle, the earlier", {250, 350}, 600, 10, 1, {250}},
        // The left half can take one, the right five: the left gets its one,
        // the right the rest.
        SelectionCase{"a poorer left half takes all it can",
                      {100, 300, 350, 400, 450, 500, 550},
                      600,
                      20,
                      4,
                      {300, 100, 450, 500}},
        SelectionCase{"a poorer right half takes all it can",
                      {50, 100, 150, 200, 250, 300, 500},
                      600,
                      20,
                      4,
                      {300, 150, 200, 500}}));

TEST(SwapSelection, CountsWhatCouldBeChosenWithoutALimit) {
    EXPECT_EQ(countSwapFrames(kEveryHundred, 0, 600, 50), 5);
    EXPECT_EQ(countSwapFrames(kEveryHundred, 0, 600, 120), 1);
    EXPECT_EQ(countSwapFrames({}, 0, 600, 50), 0);
    Frames chosen;
    // A budget of -1 returns the count of 5 and leaves the output untouched.
    EXPECT_EQ(selectSwapFrames(chosen, kEveryHundred, 0, 600, 50, -1), 5);
    EXPECT_TRUE(chosen.empty()) << "counting adds nothing";
}

// Distances at the edges of the int32 range neither wrap nor recurse forever.
TEST(SwapSelection, ExtremeDistances) {
    Frames chosen;
    // No frame of the range 1 to 10 is INT32_MAX away from both ends.
    selectSwapFrames(chosen, {5}, 1, 10, INT32_MAX, 3);
    EXPECT_TRUE(chosen.empty());
    // A negative distance rules nothing out: 2 is the middle of 0 to 4, then 1, then 3.
    selectSwapFrames(chosen, {1, 2, 3}, 0, 4, -5, 10);
    EXPECT_EQ(chosen, (Frames{2, 1, 3}));
}

}  // namespace
}  // namespace quovis
