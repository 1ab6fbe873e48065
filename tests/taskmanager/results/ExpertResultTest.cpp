/*
 * Exercises the per-expert result record and the helpers beside it. Paired marks fill an n-by-n
 * table of cells that keep count, total and sum of squares, with the first mark going to (i, j)
 * and the second to (j, i). Film marks and the expert's weight are derived from those cells.
 * Discarding a record, or releasing its working data, decides what survives for later counting.
 * The last tests pin the discard texts, the click bin width and each method's mapping onto 0..10.
 */
#include <gtest/gtest.h>

#include "taskmanager/results/ExpertResult.h"
#include "taskmanager/results/MarkNormalisation.h"

namespace quovis {
namespace {

TEST(ExpertResult, AddMarksRecordsBothSidesAndSkipsNegativeMarks) {
    ExpertResult r(3);
    r.addMarks(0, 2, 2.5, 7.5);
    r.addMarks(2, 0, 0.0, -1.0);  // 0.0 is a mark, -1.0 is none
    EXPECT_EQ(r.cell(0, 2).count, 1);
    EXPECT_DOUBLE_EQ(r.cell(0, 2).total, 2.5);
    EXPECT_DOUBLE_EQ(r.cell(0, 2).sumOfSquares, 6.25);
    // Cell (2, 0) got 7.5 as the second mark of the first call and 0.0 as the first mark of the
    // second call, so its count is 2 and its total 7.5.
    EXPECT_EQ(r.cell(2, 0).count, 2);
    EXPECT_DOUBLE_EQ(r.cell(2, 0).total, 7.5);
    // Out of range films change nothing and read as empty cells.
    r.addMarks(3, 0, 1.0, 1.0);
    r.addMarks(-1, 0, 1.0, 1.0);
    EXPECT_EQ(r.cell(0, 3).count, 0);
    // Cell (0, 0) is checked because both out-of-range calls named column 0.
    EXPECT_EQ(r.cell(0, 0).count, 0);
}

TEST(ExpertResult, AllPairsPresentLooksAtEveryPairAboveTheDiagonal) {
    ExpertResult r(4);
    for (auto [i, j] : {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 3}}) r.addMarks(i, j, 5, 5);
    EXPECT_FALSE(r.allPairsPresent());  // films 1 and 3 never met
    r.addMarks(3, 1, 5.0, -1.0);        // only film 3's side of the pair
    EXPECT_FALSE(r.allPairsPresent());
    r.addMarks(3, 1, -1.0, 5.0);
    // A pair is present only when both (1, 3) and (3, 1) hold a mark.
    EXPECT_TRUE(r.allPairsPresent());
    EXPECT_TRUE(ExpertResult(1).allPairsPresent());
}

TEST(ExpertResult, FilmMarkIsTheMeanOfItsRowAndZeroWhenNeverMarked) {
    ExpertResult r(4);
    r.addMarks(0, 1, 4.0, 6.0);
    r.addMarks(2, 0, 4.0, 6.0);
    r.addMarks(0, 2, 8.0, 2.0);
    r.computeFilmMarks();
    // A film's mark is its row total over its row count, not a mean of cell means. Row 0 holds 4
    // in (0, 1) and 6 and 8 in (0, 2), giving 18 / 3 = 6, where cell means would give 5.5.
    EXPECT_DOUBLE_EQ(r.filmMarks[0], 6.0);  // 4, 6, 8
    EXPECT_DOUBLE_EQ(r.filmMarks[1], 6.0);
    EXPECT_DOUBLE_EQ(r.filmMarks[2], 3.0);  // 4, 2
    EXPECT_DOUBLE_EQ(r.filmMarks[3], 0.0);
}

TEST(ExpertResult, WeightFollowsTheVarianceOfRepeatedPairs) {
    // Film 0 against film 1 three times: 2.5, 5.0, 7.5 give V = 6.25.
    ExpertResult repeated(3);
    for (double m : {2.5, 5.0, 7.5}) repeated.addMarks(0, 1, m, 10.0 - m);
    repeated.addMarks(0, 2, 9.0, 1.0);  // shown once: not a repetition
    repeated.computeWeight();
    // V is the sample variance, dividing by count minus one: deviations 2.5, 0 and 2.5 give 12.5 /
    // 2 = 6.25. The expected weights fit 0.1 × (10 − V / 2), so 6.25 gives 0.6875.
    EXPECT_DOUBLE_EQ(repeated.weight, 0.6875);

    // Two repeated pairs average their variances: 0 and 12.5 give V = 6.25.
    ExpertResult two(3);
    two.addMarks(0, 1, 5.0, 5.0);
    two.addMarks(1, 0, 5.0, 5.0);
    // Cells with two or more marks are the repeats: (0, 1) holds 5 and 5, variance 0, and (0, 2)
    // holds 0 and 5, sample variance 12.5.
    two.addMarks(0, 2, 0.0, 10.0);
    two.addMarks(0, 2, 5.0, 5.0);
    two.computeWeight();
    EXPECT_DOUBLE_EQ(two.weight, 0.6875);

    // 2, 8, 8 give V = 12 and (10 - 6) x 0.1 = 0.4: the weight stops at 0.5.
    ExpertResult wild(2);
    for (double m : {2.0, 8.0, 8.0}) wild.addMarks(0, 1, m, 10.0 - m);
    wild.computeWeight();
    EXPECT_DOUBLE_EQ(wild.weight, 0.5);

    // Single-stimulus marks sit in column 0 and never count as a repetition.
    ExpertResult single(3);
    for (double m : {0.0, 10.0, 0.0}) single.addMarks(2, 0, m, -1.0);
    single.computeWeight();
    // Three widely spread marks in cell (2, 0) still leave the weight at 1.0, as when no pair
    // repeats.
    EXPECT_DOUBLE_EQ(single.weight, 1.0);
}

TEST(ExpertResult, ClicksAreCountedOnlyInsideTheirRange) {
    ExpertResult r(2);
    r.addClick(1, 24);
    r.addClick(1, 24);
    r.addClick(1, 25);
    // Film 2 is out of range for two films, and bin -1 lies below the first bin; both clicks are
    // dropped rather than clamped.
    r.addClick(2, 0);
    r.addClick(0, -1);
    EXPECT_EQ(r.clicksIn(1, 24), 2);
    EXPECT_EQ(r.clicksIn(1, 25), 0);
    EXPECT_EQ(r.clicksIn(2, 0), 0);
    EXPECT_EQ(r.clicksIn(0, 0), 0);
}

TEST(ExpertResult, DiscardKeepsOnlyTheName) {
    ExpertResult r(2);
    r.setExpertName("Deda");
    r.addMarks(0, 1, 5, 5);
    r.setDecompressor(0, std::string("XviD"));
    r.setScreenResolution(" width, 1, height, 1,\n");
    r.addOwnMark(0, 4);
    r.addComparison(0, 1, 2);
    r.discard(DiscardReason::WrongTaskType);
    // After discarding, the record is not accepted and everything but the expert's name is
    // cleared.
    EXPECT_FALSE(r.accepted());
    EXPECT_EQ(r.expertName, "Deda");
    EXPECT_FALSE(r.hasCells());
    EXPECT_TRUE(r.decompressors.empty());
    EXPECT_TRUE(r.filmMarks.empty());
    EXPECT_FALSE(r.screenResolution);
    // Operations on a discarded record do nothing.
    r.addMarks(0, 1, 5, 5);
    r.addClick(0, 0);
    r.computeFilmMarks();
    EXPECT_EQ(r.cell(0, 1).count, 0);
    r.addOwnMark(0, 4);
    r.addComparison(0, 1, 2);
    EXPECT_FALSE(r.ownMark(0));
    EXPECT_TRUE(r.comparisons.empty());
}

// What the subject models take outlives the per-test data: the own-scale
// marks per film (their mean, none for a film never marked) and the
// comparisons, those naming a film out of range left out.
TEST(ExpertResult, OwnMarksAndComparisonsOutliveTheWorkingData) {
    ExpertResult r(3);
    r.addOwnMark(0, 4);
    r.addOwnMark(0, 5);
    r.addOwnMark(1, 2);
    r.addOwnMark(3, 1);
    r.addComparison(0, 1, 2);
    r.addComparison(2, 0, -1);
    r.addComparison(0, 3, 1);
    r.releaseWorkingData();
    // Film 0's own mark is the mean of 4 and 5; film 3 is out of range for three films, so its
    // mark was never kept.
    EXPECT_EQ(r.ownMark(0), 4.5);
    EXPECT_EQ(r.ownMark(1), 2.0);
    EXPECT_FALSE(r.ownMark(2));
    EXPECT_FALSE(r.ownMark(3));
    ASSERT_EQ(r.comparisons.size(), 2u);
    // The comparison naming film 3 was left out, so the one added second now sits at index 1.
    EXPECT_EQ(r.comparisons[1].first, 2u);
    EXPECT_EQ(r.comparisons[1].second, 0u);
    EXPECT_EQ(r.comparisons[1].value, -1.0);
}

TEST(DiscardReason, TextsAndTheFallback) {
    EXPECT_STREQ(discardReasonText(DiscardReason::FilmNotInTask),
                 "found files in result that are not present in test!,\n");
    EXPECT_STREQ(discardReasonText(DiscardReason::CoverageMismatch),
                 "Task coverage is not the same as in the task\n");
    EXPECT_STREQ(discardReasonText(DiscardReason::RatingScaleMismatch), "wrong rating scale\n");
    EXPECT_STREQ(discardReasonText(DiscardReason::RepeatsInconsistent),
                 "repeated videos graded inconsistently\n");
    EXPECT_STREQ(discardReasonText(DiscardReason::KnownAnswersMissed),
                 "known-answer videos graded wrong\n");
    EXPECT_STREQ(discardReasonText(static_cast<DiscardReason>(13)), "Internal error!,\n");
}

TEST(ClickBins, WidthIsALengthInTwentyFifthsRoundedUp) {
    // The width is the length divided by 25, rounded up: 1000 gives 40, 1001 gives 40.04 and so
    // 41, and 1 gives 1. Zero or negative lengths give 0.
    EXPECT_EQ(clickBinWidth(1000), 40);
    EXPECT_EQ(clickBinWidth(1001), 41);
    EXPECT_EQ(clickBinWidth(1), 1);
    EXPECT_EQ(clickBinWidth(0), 0);
    EXPECT_EQ(clickBinWidth(-5), 0);
}

struct NormalisationCase {
    TaskMethod method;
    int32_t x;
    int32_t y;
    double first;
    double second;  // -1 for no mark
};

TEST(MarkNormalisation, EveryMethodOnTheZeroToTenScale) {
    // Kevcqe and Scacj split 10 by shares of x + y. Kevcqe gives the first mark y's share and
    // Scacj gives it x's; at 0, 0 Kevcqe splits evenly, while Scacj gives no marks. The DSCQS and
    // DSIS rows fit grade g becoming (g − 1) × 2.5, and SAMVIQ scales by 0.1; single-stimulus
    // methods give no second mark.
    const NormalisationCase cases[] = {
        {TaskMethod::Kevcqe, 0, 0, 5.0, 5.0},
        {TaskMethod::Kevcqe, 3, 1, 2.5, 7.5},
        {TaskMethod::Kevcqe, 0, 4, 10.0, 0.0},
        {TaskMethod::Scacj, 3, 3, 5.0, 5.0},
        {TaskMethod::Scacj, 6, 0, 10.0, 0.0},
        {TaskMethod::Scacj, 2, 4, 10.0 * (2 * (1.0 / 6)), 10.0 - 10.0 * (2 * (1.0 / 6))},
        {TaskMethod::Scacj, 0, 0, -1.0, -1.0},  // no comparison, no marks
        {TaskMethod::DscqsI, 5, 1, 10.0, 0.0},
        {TaskMethod::DscqsII, 1, 5, 0.0, 10.0},
        {TaskMethod::DscqsI, 3, 3, 5.0, 5.0},
        {TaskMethod::Dsis, 1, 0, 0.0, -1.0},
        {TaskMethod::Dsis, 2, 0, 2.5, -1.0},
        {TaskMethod::Dsis, 3, 0, 5.0, -1.0},
        {TaskMethod::Dsis, 4, 0, 7.5, -1.0},
        {TaskMethod::Dsis, 5, 0, 10.0, -1.0},
        {TaskMethod::Samviq, 73, 0, 73 * 0.1, -1.0},
        {TaskMethod::Samviq, 100, 0, 10.0, -1.0},
        {TaskMethod::Samviq, 0, 0, 0.0, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "method " << static_cast<int>(c.method) << " x " << c.x << " y " << c.y);
        const TestMarks m = normaliseTestValues(c.method, c.x, c.y);
        EXPECT_EQ(m.first, c.first);
        EXPECT_EQ(m.second, c.second);
    }
}

}  // namespace
}  // namespace quovis
