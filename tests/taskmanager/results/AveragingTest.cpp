/*
 * Checks computeAverages, which turns expert records into per-film simple, weighted (KEV) and
 * screened (ITU-R) figures, and checks ClickTotals. The fixtures build one row of film marks per
 * expert, with an optional weight each. computeAverages returns AverageFigures and also writes the
 * screening verdict into each record's rejected field. Screening counts how often each expert's
 * mark lies far above (P) or below (Q) a film's mean, with the spread chosen by the kurtosis. It
 * rejects experts with many and balanced outliers. The ITU-R figures leave rejected experts out
 * and are absent once nobody is left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "taskmanager/results/Averaging.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis {
namespace {

using testing::everyoneRejectedMarks;
using testing::experts;
using testing::kHigh;
using testing::kLow;

// Ten experts over `films` films, all marking 5.0, except the marks given
// per film: column f of `spread` replaces the ten marks of film f.
std::vector<std::vector<double>> tenExperts(int films,
                                            const std::vector<std::vector<double>>& spread) {
    // Rows are experts and columns are films, so spread[f] is read across experts and must hold at
    // least ten marks. Films past spread.size() keep ten equal marks of 5.0 and so never add to P
    // or Q.
    std::vector<std::vector<double>> marks(10, std::vector<double>(films, 5.0));
    for (std::size_t f = 0; f < spread.size(); ++f) {
        for (std::size_t e = 0; e < 10; ++e) marks[e][f] = spread[f][e];
    }
    return marks;
}

TEST(Averaging, OneExpertGivesItsOwnMarksEverywhere) {
    // The second list gives each expert's weight. With a single mark the spread is reported as 0,
    // so every border collapses onto the mark, and the ITU-R figures still exist.
    auto records = experts({{3.0, 7.5}}, {0.6});
    const AverageFigures f = computeAverages(records, 2);
    ASSERT_EQ(f.films.size(), 2u);
    for (int film = 0; film < 2; ++film) {
        const FilmAverages& a = f.films[static_cast<std::size_t>(film)];
        const double x = records[0].filmMarks[static_cast<std::size_t>(film)];
        EXPECT_DOUBLE_EQ(a.simple.mean, x);
        EXPECT_DOUBLE_EQ(a.simple.leftBorder, x);
        EXPECT_DOUBLE_EQ(a.simple.rightBorder, x);
        EXPECT_DOUBLE_EQ(a.simple.stdDev, 0.0);
        EXPECT_DOUBLE_EQ(a.kevMean, x);
        ASSERT_TRUE(a.itu);
        EXPECT_DOUBLE_EQ(a.itu->mean, x);
        EXPECT_DOUBLE_EQ(a.itu->stdDev, 0.0);
        EXPECT_DOUBLE_EQ(a.itu->leftBorder, x);
    }
    EXPECT_EQ(records[0].rejected, 0);
}

TEST(Averaging, SimpleStatisticsAndTheWeightedMean) {
    // Marks 5.0, 7.5 and 6.25 for one film: m = 6.25, s = 1.25.
    auto records = experts({{5.0}, {7.5}, {6.25}}, {1.0, 0.5, 0.5});
    const AverageFigures f = computeAverages(records, 1);
    const FilmAverages& a = f.films[0];
    EXPECT_DOUBLE_EQ(a.simple.mean, 6.25);
    EXPECT_DOUBLE_EQ(a.simple.stdDev, 1.25);
    EXPECT_DOUBLE_EQ(a.simple.leftBorder, 6.25 - 1.96 * 1.25 / std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(a.simple.rightBorder, 6.25 + 1.96 * 1.25 / std::sqrt(3.0));
    // The weighted mean is Σw·x / Σw = (5 + 3.75 + 3.125) / 2 = 5.9375. It is below the simple
    // mean because the two higher marks carry half weight.
    EXPECT_DOUBLE_EQ(a.kevMean, (5.0 + 7.5 * 0.5 + 6.25 * 0.5) / 2.0);

    // Without weights every expert counts alike, so the KEV mean equals the simple one: (2 + 9) /
    // 2 = 5.5 for the second film.
    auto equal = experts({{1.0, 2.0}, {4.0, 9.0}});
    const AverageFigures g = computeAverages(equal, 2);
    EXPECT_DOUBLE_EQ(g.films[1].kevMean, g.films[1].simple.mean);
}

TEST(Averaging, DiscardedRecordsTakeNoPartAndKeepZeroCounters) {
    auto records = experts({{5.0}, {9.0}, {7.0}});
    records[1].discard(DiscardReason::FilmNotInTask);
    // A discarded record is left out of the means ((5 + 7) / 2 = 6) and out of acceptedCount. Yet
    // p and q still hold one entry per record, zero for the discarded one.
    const AverageFigures f = computeAverages(records, 1);
    EXPECT_EQ(f.acceptedCount, 2);
    EXPECT_DOUBLE_EQ(f.films[0].simple.mean, 6.0);
    ASSERT_EQ(f.p.size(), 3u);
    EXPECT_EQ(f.p[1], 0);
    EXPECT_EQ(f.q[1], 0);
}

TEST(Averaging, AFilmMarkedAlikeByAllTakesNoPartInTheScreening) {
    auto records = experts({{5.0}, {5.0}, {5.0}, {5.0}});
    // Equal marks give s = 0, and no expert may then be counted as outlying for that film.
    const AverageFigures f = computeAverages(records, 1);
    EXPECT_DOUBLE_EQ(f.films[0].simple.stdDev, 0.0);
    EXPECT_DOUBLE_EQ(f.films[0].itu->stdDev, 0.0);
    for (int32_t p : f.p) EXPECT_EQ(p, 0);
}

struct SpreadCase {
    const char* what;
    std::vector<double> marks;  // one film, one mark per expert
    std::size_t witness;        // the expert beyond 2 s but within the square root of 20 s
    bool narrow;                // the marks count as normally spread: k = 2
};

// The kurtosis b decides the spread: only 2 < b < 4 takes k = 2, anything
// else the square root of 20. Each case has a witness whose mark lies
// between the two spreads, so it is counted exactly when k = 2.
TEST(Averaging, TheKurtosisChoosesTheSpread) {
    const std::vector<double> lowKurtosis = {1, 5, 5, 5, 5, 5, 5, 9, 10, 10, 10, 10, 10, 10};
    const SpreadCase cases[] = {
        // m = 5.83, s = 2.04, b = 4.2: the 10 lies 2.04 s above the mean.
        {"one outlier among six", {5, 5, 5, 5, 5, 10}, 5, false},
        // m = 2, m2 = 3, m4 = 36: b is exactly 4.0; the 6 lies 2.16 s above.
        {"kurtosis exactly 4", {0, 0, 2, 2, 2, 2, 2, 6}, 7, false},
        // m = 7.14, s = 3.01, b = 1.98: the 1 lies 2.04 s below.
        {"kurtosis below 2", lowKurtosis, 0, false},
        // m = 4.8, s = 2.35, b = 3.29: the 10 lies 2.22 s above.
        {"normally spread", kHigh, 9, true},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<double>> marks;
        for (double mark : c.marks) marks.push_back({mark});
        auto records = experts(marks);
        const AverageFigures f = computeAverages(records, 1);
        const double m = f.films[0].simple.mean;
        const double s = f.films[0].simple.stdDev;
        const double distance = std::abs(c.marks[c.witness] - m);
        // These ASSERTs confirm the witness lies between 2 s and √20 s ≈ 4.47 s from the mean.
        // That way the p and q counts below show which spread was used.
        ASSERT_GT(distance, 2.0 * s);
        ASSERT_LT(distance, 4.472135955 * s);
        for (std::size_t e = 0; e < records.size(); ++e) {
            // Only the witness of a narrow case is counted: in p when its mark is above the mean,
            // in q when below. No other expert is counted at all.
            const bool counted = c.narrow && e == c.witness;
            const bool above = c.marks[e] > m;
            EXPECT_EQ(f.p[e], counted && above ? 1 : 0) << e;
            EXPECT_EQ(f.q[e], counted && !above ? 1 : 0) << e;
        }
    }
}

struct RejectionCase {
    const char* what;
    int films;
    std::vector<std::vector<double>> spread;
    bool rejected;
};

TEST(Averaging, RejectionNeedsManyAndBalancedOutlyingMarks) {
    // The rows fix the rule: (P + Q) / films must be above 0.05, and |P − Q| / (P + Q) below 0.3.
    // P = Q = 1 of 39 films gives 2 / 39 ≈ 0.051, enough; of 40 films it is exactly 0.05, too few.
    // P = 3, Q = 2 gives 1 / 5 = 0.2, balanced enough, while P = 2, Q = 1 gives 1/3.
    const RejectionCase cases[] = {
        {"P = Q = 1 of 10 films", 10, {kHigh, kLow}, true},
        {"P = 2, Q = 0 of 10 films", 10, {kHigh, kHigh}, false},
        {"P = 1 of 20 films: 0.05 is not above 0.05", 20, {kHigh}, false},
        {"P = Q = 1 of 40 films: 0.05 again", 40, {kHigh, kLow}, false},
        {"P = Q = 1 of 39 films", 39, {kHigh, kLow}, true},
        {"P = 2, Q = 1 of 10 films: 1/3 is not below 0.3", 10, {kHigh, kHigh, kLow}, false},
        {"P = 3, Q = 2 of 10 films: 0.2 is", 10, {kHigh, kHigh, kHigh, kLow, kLow}, true},
        {"P = 13, Q = 7 of 40 films: 0.3 is not below 0.3",
         40,
         {kHigh, kHigh, kHigh, kHigh, kHigh, kHigh, kHigh, kHigh, kHigh, kHigh,
          kHigh, kHigh, kHigh, kLow,  kLow,  kLow,  kLow,  kLow,  kLow,  kLow},
         false},
        {"nobody outside", 10, {}, false},
    };
    for (const RejectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto records = experts(tenExperts(c.films, c.spread));
        const AverageFigures f = computeAverages(records, c.films);
        // Expert 9 carries the outlying marks in these rows, so only it may be rejected and the
        // other nine must always stay.
        EXPECT_EQ(records[9].rejected, c.rejected ? 1 : 0);
        for (std::size_t e = 0; e < 9; ++e) EXPECT_EQ(records[e].rejected, 0);
        EXPECT_EQ(f.keptByScreening, c.rejected ? 9 : 10);
        // The ITU mean of the first film leaves the rejected expert out.
        const double withAll = f.films[0].simple.mean;
        ASSERT_TRUE(f.films[0].itu);
        if (c.rejected) {
            // Film 0 uses kHigh in every rejecting row, so taking kHigh[9] out of the total of ten
            // marks leaves the mean of the nine kept.
            EXPECT_DOUBLE_EQ(f.films[0].itu->mean, (withAll * 10 - kHigh[9]) / 9);
        } else {
            EXPECT_DOUBLE_EQ(f.films[0].itu->mean, withAll);
        }
    }
}

TEST(Averaging, TwoExpertsAreNeverRejected) {
    // With two marks a and b, each lies |a − b| / 2 = s / √2 ≈ 0.71 s from the mean, never beyond
    // 2 s. Marks 0 and 10 give m = 5, s ≈ 7.07 and distance 5. So no outlier is ever counted.
    auto records = experts({{0.0, 10.0, 0.0}, {10.0, 0.0, 10.0}});
    const AverageFigures f = computeAverages(records, 3);
    EXPECT_EQ(f.keptByScreening, 2);
    EXPECT_EQ(f.p[0] + f.q[0] + f.p[1] + f.q[1], 0);
}

TEST(Averaging, NoItuFiguresWhenEveryExpertIsRejected) {
    auto records = experts(everyoneRejectedMarks());
    // Each expert is outlying once above and once below over 20 films. That gives (1 + 1) / 20 =
    // 0.1 and P − Q = 0, so all ten are rejected and keptByScreening drops to 0.
    const AverageFigures f = computeAverages(records, 20);
    for (std::size_t e = 0; e < 10; ++e) {
        EXPECT_EQ(f.p[e], 1) << e;
        EXPECT_EQ(f.q[e], 1) << e;
        EXPECT_EQ(records[e].rejected, 1) << e;
    }
    EXPECT_EQ(f.keptByScreening, 0);
    for (const FilmAverages& film : f.films) {
        // No ITU-R figures exist then. The simple and KEV figures, which take no account of
        // screening, stay finite.
        EXPECT_FALSE(film.itu);
        EXPECT_TRUE(std::isfinite(film.simple.mean));
        EXPECT_TRUE(std::isfinite(film.kevMean));
    }
}

TEST(ClickTotals, SumOverAcceptedRecordsOnly) {
    // Each result holds clicks for two films. addClick takes a film index, then the index that
    // of(film) is read with.
    ExpertResult a(2), b(2), c(2);
    a.addClick(1, 3);
    b.addClick(1, 3);
    b.addClick(0, 24);
    c.addClick(1, 3);
    c.discard(DiscardReason::ResultsTooShort);
    ClickTotals totals(2);
    // c is discarded before it is added, so its click is ignored. Index 3 of film 1 totals 2, from
    // a and b only.
    for (const ExpertResult* r : {&a, &b, &c}) totals.add(*r);
    EXPECT_EQ(totals.of(1)[3], 2);
    EXPECT_EQ(totals.of(0)[24], 1);
    EXPECT_EQ(totals.of(0)[0], 0);
}

}  // namespace
}  // namespace quovis
