// The test plan: candidate lists, copies, the fixed first entry, the answer
// rules, and that the drawn order is not biased.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "player/methods/TestPlan.h"
#include "tests/player/methods/MethodTestSupport.h"

namespace quovis {
namespace {

using testing::ScriptedRandom;
using Pairs = std::vector<std::pair<int, int>>;

Pairs entriesOf(const TestPlan& plan) {
    Pairs out;
    for (const TestEntry& e : plan.entries()) out.emplace_back(e.first, e.second);
    return out;
}

Pairs sorted(Pairs p) {
    std::sort(p.begin(), p.end());
    return p;
}

std::pair<int, int> unordered(std::pair<int, int> p) {
    return {std::min(p.first, p.second), std::max(p.first, p.second)};
}

TEST(TestPlanBuild, EmptyPlanForNoVideosNoTestsUnknownShapeOrSinglePairVideo) {
    SeededRandom random(1);
    struct Case {
        int v, t;
        PlanShape shape;
    } cases[] = {{0, 3, PlanShape::Pair},
                 {3, 0, PlanShape::Pair},
                 {-1, 3, PlanShape::Single},
                 {3, 3, static_cast<PlanShape>(7)},
                 {1, 3, PlanShape::Pair},
                 // A hand-made task file may ask for any number of tests.
                 {3, kMaxPlanTests + 1, PlanShape::Pair},
                 {2, INT32_MAX, PlanShape::Pair}};
    for (const Case& c : cases) {
        const TestPlan plan =
            buildTestPlan(c.v, c.t, c.shape, TaskCoverage::AllPairs, true, false, random);
        EXPECT_TRUE(plan.empty()) << c.v << " " << c.t;
        EXPECT_EQ(plan.videoOf(0, 0), -1);
        EXPECT_EQ(plan.getMark(0, 0), -1);
        EXPECT_FALSE(plan.isMarked(0));
        EXPECT_FALSE(plan.decoderInfo(0).has_value());
    }
}

TEST(TestPlanBuild, SeededDrawsFollowTheDesktopRand) {
    // The first draws after seeding that rand with 1.
    SeededRandom random(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724}) EXPECT_EQ(random.next(), expected);
}

// Exact draws, worked out by hand: candidates, copies, permutation, order.
TEST(TestPlanBuild, ScriptedDrawsGiveTheWorkedOrder) {
    // V=3, T=4, all pairs: candidates (0,1) (0,2) (1,2); draw 2 copies
    // candidate 2 reversed -> (2,1). Permutation of 4 with draws 3,0,1,0:
    // [3,1,2,0] -> [3,1,2,0] -> [3,1,0,2] -> same. Order draws 1,2,3,5:
    // only the second (even) exchanges.
    ScriptedRandom random({2, 3, 0, 1, 0, 1, 2, 3, 5});
    const TestPlan plan =
        buildTestPlan(3, 4, PlanShape::Pair, TaskCoverage::AllPairs, true, false, random);
    EXPECT_TRUE(random.allUsed());
    EXPECT_EQ(entriesOf(plan), (Pairs{{2, 1}, {2, 0}, {0, 1}, {1, 2}}));
}

TEST(TestPlanBuild, ScriptedDrawsGiveTheWorkedSamviqOrder) {
    // V=3, T=4, single with fixed first: candidates (0) (0) (1) (2), no
    // copies; permutation of the last three with draws 1,1,0: [1,0,2] ->
    // [1,2,0]. Entry i >= 1 is candidate p[i-1] + 1.
    ScriptedRandom random({1, 1, 0});
    const TestPlan plan =
        buildTestPlan(3, 4, PlanShape::Single, TaskCoverage::ReferenceToAll, false, true, random);
    EXPECT_TRUE(random.allUsed());
    EXPECT_EQ(entriesOf(plan), (Pairs{{0, -1}, {1, -1}, {2, -1}, {0, -1}}));
}

TEST(TestPlanBuild, CandidateListsOfEachShape) {
    struct Case {
        const char* name;
        int v, t;
        PlanShape shape;
        TaskCoverage coverage;
        bool fixedFirst;
        Pairs expected;  // as a multiset, order not considered
    } cases[] = {
        {"reference to all",
         4,
         3,
         PlanShape::Pair,
         TaskCoverage::ReferenceToAll,
         false,
         {{0, 1}, {0, 2}, {0, 3}}},
        {"all pairs",
         4,
         6,
         PlanShape::Pair,
         TaskCoverage::AllPairs,
         false,
         {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
        {"all pairs, fewer tests than pairs",
         4,
         2,
         PlanShape::Pair,
         TaskCoverage::AllPairs,
         false,
         {{0, 1}, {0, 2}}},
        {"single",
         3,
         3,
         PlanShape::Single,
         TaskCoverage::ReferenceToAll,
         false,
         {{0, -1}, {1, -1}, {2, -1}}},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 0; seed < 50; ++seed) {
            SeededRandom random(seed);
            // No random order: entries are exactly the candidates, permuted.
            const TestPlan plan =
                buildTestPlan(c.v, c.t, c.shape, c.coverage, false, c.fixedFirst, random);
            ASSERT_EQ(sorted(entriesOf(plan)), sorted(c.expected)) << c.name << " seed " << seed;
        }
    }
}

TEST(TestPlanBuild, RandomOrderOnlyExchangesWithinThePair) {
    for (uint32_t seed = 0; seed < 50; ++seed) {
        SeededRandom random(seed);
        const TestPlan plan =
            buildTestPlan(4, 3, PlanShape::Pair, TaskCoverage::ReferenceToAll, true, false, random);
        Pairs normalised;
        for (auto p : entriesOf(plan)) normalised.push_back(unordered(p));
        ASSERT_EQ(sorted(normalised), (Pairs{{0, 1}, {0, 2}, {0, 3}})) << seed;
    }
}

TEST(TestPlanBuild, ExtraTestsAreCopiesReversedForAllPairsOnly) {
    // All pairs, V=3, T=5: the three pairs appear in ascending order; the
    // first extra test copies one of them reversed (descending); the second
    // copies any earlier entry reversed, so it may be ascending again.
    std::set<int> secondExtraKinds;
    for (uint32_t seed = 0; seed < 100; ++seed) {
        SeededRandom random(seed);
        const TestPlan plan =
            buildTestPlan(3, 5, PlanShape::Pair, TaskCoverage::AllPairs, false, false, random);
        const Pairs entries = entriesOf(plan);
        const std::multiset<std::pair<int, int>> seen(entries.begin(), entries.end());
        int descending = 0;
        for (auto p : entries) descending += p.first > p.second;
        for (auto p : Pairs{{0, 1}, {0, 2}, {1, 2}}) ASSERT_GE(seen.count(p), 1u) << seed;
        ASSERT_GE(descending, 1) << seed;
        ASSERT_LE(descending, 2) << seed;
        secondExtraKinds.insert(descending);
    }
    EXPECT_EQ(secondExtraKinds, (std::set<int>{1, 2}));  // both kinds of copy occur
    // Reference to all repeats copies unchanged: the reference stays first.
    for (uint32_t seed = 0; seed < 100; ++seed) {
        SeededRandom random(seed);
        const TestPlan plan = buildTestPlan(3, 7, PlanShape::Pair, TaskCoverage::ReferenceToAll,
                                            false, false, random);
        for (auto p : entriesOf(plan)) ASSERT_EQ(p.first, 0) << seed;
    }
}

TEST(TestPlanBuild, CopiesMayComeFromEarlierCopies) {
    // V=2, T=3, all pairs: (0,1); copy of it reversed (1,0); then draw 1
    // copies the copy, reversed again -> (0,1). Identity permutation, no order.
    ScriptedRandom random({0, 1, 0, 0, 0});
    const TestPlan plan =
        buildTestPlan(2, 3, PlanShape::Pair, TaskCoverage::AllPairs, false, false, random);
    EXPECT_EQ(entriesOf(plan), (Pairs{{0, 1}, {1, 0}, {0, 1}}));
}

TEST(TestPlanBuild, SamviqReferenceIsFixedFirstAndAmongTheSequences) {
    std::set<std::vector<int>> orders;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        SeededRandom random(seed);
        const TestPlan plan = buildTestPlan(3, 4, PlanShape::Single, TaskCoverage::ReferenceToAll,
                                            false, true, random);
        ASSERT_EQ(plan.testCount(), 4);
        ASSERT_EQ(plan.videoOf(0, 0), 0);
        std::vector<int> rest;
        for (int t = 1; t < 4; ++t) {
            ASSERT_EQ(plan.videoOf(t, 1), -1);
            rest.push_back(plan.videoOf(t, 0));
        }
        orders.insert(rest);
        std::sort(rest.begin(), rest.end());
        ASSERT_EQ(rest, (std::vector<int>{0, 1, 2})) << seed;
    }
    EXPECT_EQ(orders.size(), 6u);  // every order of the three sequences occurs
}

TEST(TestPlanBuild, SameSeedSameOrder) {
    SeededRandom a(12345), b(12345);
    const TestPlan p1 =
        buildTestPlan(6, 9, PlanShape::Pair, TaskCoverage::AllPairs, true, false, a);
    const TestPlan p2 =
        buildTestPlan(6, 9, PlanShape::Pair, TaskCoverage::AllPairs, true, false, b);
    EXPECT_EQ(entriesOf(p1), entriesOf(p2));
}

class TestPlanAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        SeededRandom random(7);
        plan = buildTestPlan(3, 3, PlanShape::Pair, TaskCoverage::AllPairs, true, false, random);
    }
    TestPlan plan;
};

TEST_F(TestPlanAnswers, VotesAreDistinctPositiveFramesAndCountEqualsList) {
    plan.addVote(0, 0, 0);   // no frame shown yet
    plan.addVote(0, -5, 0);  // nonsense
    plan.addVote(0, 40, 0);
    plan.addVote(0, 40, 0);  // same frame again: once
    plan.addVote(0, 40, 0);
    plan.addVote(0, 12, 0);
    plan.addVote(0, 40, 1);  // the other side has its own list
    plan.addVote(0, 40, 2);  // no such side
    plan.addVote(3, 40, 0);  // no such test
    plan.addVote(-1, 40, 0);
    const TestResult& r = plan.results()[0];
    EXPECT_EQ(r.frames[0], (std::vector<int>{40, 12}));
    EXPECT_EQ(r.frames[1], (std::vector<int>{40}));
    EXPECT_EQ(plan.getMark(0, 0), 2);
    EXPECT_EQ(plan.getMark(0, 1), 1);
    EXPECT_FALSE(plan.isMarked(0));  // votes are not marks
}

TEST_F(TestPlanAnswers, MarksAndTheirRanges) {
    plan.setMark(1, 0, -1);
    EXPECT_FALSE(plan.isMarked(1));
    EXPECT_EQ(plan.getMark(1, 0), 0);
    plan.setMark(1, 0, 0);  // zero is a mark
    EXPECT_TRUE(plan.isMarked(1));
    plan.setMark(1, 1, 5);
    EXPECT_EQ(plan.getMark(1, 1), 5);
    plan.setMark(1, 2, 5);
    plan.setMark(9, 0, 5);
    EXPECT_EQ(plan.getMark(1, 2), -1);
    EXPECT_EQ(plan.getMark(9, 0), -1);
    EXPECT_EQ(plan.getMark(-1, 0), -1);
    EXPECT_FALSE(plan.isMarked(9));
}

TEST_F(TestPlanAnswers, ClearingKeepsTheMarkedFlag) {
    plan.setMark(0, 0, 4);
    plan.setMark(0, 1, 2);
    plan.addVote(0, 10, 0);
    plan.setMark(2, 0, 3);
    plan.clearTest(0);
    EXPECT_TRUE(plan.isMarked(0));
    EXPECT_EQ(plan.getMark(0, 0), 0);
    EXPECT_EQ(plan.getMark(0, 1), 0);
    EXPECT_TRUE(plan.results()[0].frames[0].empty());
    EXPECT_EQ(plan.getMark(2, 0), 3);  // other tests untouched
    plan.clearTest(17);                // ignored
    plan.clearAll();
    EXPECT_EQ(plan.getMark(2, 0), 0);
    EXPECT_TRUE(plan.isMarked(2));
}

TEST_F(TestPlanAnswers, DecoderTextsAndNames) {
    EXPECT_FALSE(plan.decoderInfo(1).has_value());
    EXPECT_TRUE(plan.setDecoderInfo(1, std::string("first")));
    EXPECT_TRUE(plan.setDecoderInfo(1, std::string("second")));  // last opening wins
    EXPECT_EQ(plan.decoderInfo(1), "second");
    EXPECT_FALSE(plan.setDecoderInfo(3, std::string("x")));
    EXPECT_FALSE(plan.setDecoderInfo(-1, std::string("x")));
    EXPECT_FALSE(plan.setDecoderInfo(2, std::nullopt));
    EXPECT_FALSE(plan.decoderInfo(2).has_value());

    plan.setExpertName(std::string("J"));
    plan.setExpertName(std::nullopt);
    EXPECT_EQ(plan.expertName(), "J");
    plan.setResultsFolder(std::string("tasks/night"));
    plan.setResultsFolder(std::nullopt);
    EXPECT_EQ(plan.resultsFolder(), "tasks/night");
}

// ---- Is the order biased? ----------------------------------------------
//
// Over many seeds every candidate must land at every test position about
// equally often. The bound allows 10 % around the expected count: with 8000
// plans and 4 positions the expected count is 2000 with a standard deviation
// of about 39, so a sound shuffle stays five deviations inside the bound,
// while the classic "swap with any position" shuffle is off by up to 17 %.

constexpr int kPlans = 8000;
constexpr int kPositions = 4;
constexpr double kBound = 0.10;

using Counts = std::vector<std::vector<int>>;

double worstRelativeDeviation(const Counts& counts, int total) {
    const double expected = double(total) / double(counts.size());
    double worst = 0;
    for (const auto& row : counts)
        for (int c : row) worst = std::max(worst, std::abs(c - expected) / expected);
    return worst;
}

uint32_t spreadSeed(int i) {
    return static_cast<uint32_t>(i) * 2654435761u;
}

Counts countPermutations(const std::function<std::vector<int>(int, RandomSource&)>& shuffle) {
    Counts counts(kPositions, std::vector<int>(kPositions, 0));
    for (int i = 0; i < kPlans; ++i) {
        SeededRandom random(spreadSeed(i));
        const std::vector<int> p = shuffle(kPositions, random);
        for (int pos = 0; pos < kPositions; ++pos) counts[pos][p[pos]]++;
    }
    return counts;
}

// Deliberately biased: each position swaps with any position, not only with
// the ones not yet fixed.
std::vector<int> naiveShuffle(int m, RandomSource& random) {
    std::vector<int> p(m);
    for (int i = 0; i < m; ++i) p[i] = i;
    for (int i = 0; i < m; ++i) std::swap(p[i], p[random.next() % m]);
    return p;
}

TEST(TestPlanOrder, EveryPositionEquallyLikely) {
    Counts counts(kPositions, std::vector<int>(kPositions + 1, 0));
    int reversed = 0;
    for (int i = 0; i < kPlans; ++i) {
        SeededRandom random(spreadSeed(i));
        const TestPlan plan = buildTestPlan(kPositions + 1, kPositions, PlanShape::Pair,
                                            TaskCoverage::ReferenceToAll, true, false, random);
        for (int pos = 0; pos < kPositions; ++pos) {
            const auto p = unordered({plan.videoOf(pos, 0), plan.videoOf(pos, 1)});
            counts[pos][p.second]++;  // candidate (0, k) counted as k
            if (plan.videoOf(pos, 0) != 0) ++reversed;
        }
    }
    for (auto& row : counts) row.erase(row.begin());  // video 0 is never the second one
    EXPECT_LE(worstRelativeDeviation(counts, kPlans), kBound);
    // Either video first, half of the time.
    const double share = double(reversed) / (kPlans * kPositions);
    EXPECT_NEAR(share, 0.5, 0.02);
}

TEST(TestPlanOrder, BoundRejectsABiasedShuffle) {
    const Counts sound = countPermutations(shufflePermutation);
    const Counts biased = countPermutations(naiveShuffle);
    EXPECT_LE(worstRelativeDeviation(sound, kPlans), kBound);
    EXPECT_GT(worstRelativeDeviation(biased, kPlans), kBound);
}

}  // namespace
}  // namespace quovis
