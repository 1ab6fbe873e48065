#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "taskmanager/results/DenseSolve.h"
#include "taskmanager/results/Distributions.h"
#include "taskmanager/results/SubjectModels.h"
#include "tests/support/ScratchFolder.h"

namespace quovis {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kHandTolerance = 1e-6;

// A reproducible source of uniform and normal numbers over the raw output
// of std::mt19937, the same with every standard library.
class Panel {
public:
    explicit Panel(std::uint32_t seed) : engine_(seed) {}

    double uniform(double low, double high) {
        const double u = (static_cast<double>(engine_()) + 0.5) / 4294967296.0;
        return low + (high - low) * u;
    }
    // Box-Muller.
    double normal() {
        const double u1 = uniform(0.0, 1.0);
        const double u2 = uniform(0.0, 1.0);
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

private:
    std::mt19937 engine_;
};

double halfWidth(const FilmScore& s) {
    return 0.5 * (s.ciHigh - s.ciLow);
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                double tolerance, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " " << i;
    }
}

template <typename T, typename Field>
std::vector<double> column(const std::vector<T>& rows, Field field) {
    std::vector<double> out;
    for (const T& row : rows) out.push_back(field(row));
    return out;
}

std::vector<double> scoresOf(const std::vector<FilmScore>& films) {
    return column(films, [](const FilmScore& s) { return s.score; });
}

std::vector<double> halfWidthsOf(const std::vector<FilmScore>& films) {
    return column(films, halfWidth);
}

// Intervals are symmetric about the score for every model here.
void expectSymmetric(const std::vector<FilmScore>& films) {
    for (const FilmScore& s : films) {
        EXPECT_NEAR(s.score - s.ciLow, s.ciHigh - s.score, 1e-12);
    }
}

// ---------------------------------------------------------------------------
// Distributions

TEST(ChiSquaredQuantile, MatchesTabledValues) {
    struct Case {
        double probability;
        double freedom;
        double expected;
    };
    // Tabled quantiles, and the closed form -2 ln(1 - p) for two degrees.
    const Case cases[] = {
        {0.975, 1, 5.023886187},          {0.025, 1, 0.0009820691171},   {0.975, 10, 20.48317735},
        {0.025, 10, 3.246972780},         {0.975, 100, 129.5611972},     {0.025, 100, 74.22192747},
        {0.95, 2, -2.0 * std::log(0.05)}, {0.5, 2, 2.0 * std::log(2.0)}, {0.99, 5, 15.08627247},
        {0.01, 5, 0.5542980767},          {0.975, 1000, 1089.530913},    {0.025, 1000, 914.2571538},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(chiSquaredQuantile(c.probability, c.freedom), c.expected, 1e-8 * c.expected)
            << c.probability << " with " << c.freedom << " degrees";
    }
}

TEST(ChiSquaredQuantile, RegularisedGammaAgreesWithClosedFormsAndItsInverse) {
    for (double x : {1e-6, 0.01, 0.5, 1.0, 3.0, 10.0, 40.0}) {
        EXPECT_NEAR(regularisedGammaP(1.0, x), -std::expm1(-x), 1e-14) << x;
        EXPECT_NEAR(regularisedGammaP(0.5, x), std::erf(std::sqrt(x)), 1e-14) << x;
    }
    for (double a : {0.05, 0.5, 1.0, 2.5, 17.0, 250.0, 5000.0}) {
        for (double p : {1e-10, 0.001, 0.025, 0.3, 0.5, 0.9, 0.975, 0.999999}) {
            const double x = inverseRegularisedGammaP(a, p);
            EXPECT_NEAR(regularisedGammaP(a, x), p, 1e-12 + 1e-10 * p) << a << " " << p;
        }
    }
}

TEST(ChiSquaredQuantile, EdgesAndArgumentsOutOfRange) {
    EXPECT_EQ(chiSquaredQuantile(0.0, 4), 0.0);
    EXPECT_TRUE(std::isinf(chiSquaredQuantile(1.0, 4)));
    EXPECT_TRUE(std::isnan(chiSquaredQuantile(0.5, 0)));
    EXPECT_TRUE(std::isnan(chiSquaredQuantile(-0.1, 3)));
    EXPECT_TRUE(std::isnan(chiSquaredQuantile(1.1, 3)));
    EXPECT_TRUE(std::isnan(regularisedGammaP(2.0, -1.0)));
    EXPECT_EQ(regularisedGammaP(2.0, 0.0), 0.0);
}

TEST(NormalTail, LogAndRatioStayFiniteFarBelow) {
    // Where the distribution function itself is still representable the
    // tail forms agree with it; far below they follow -x^2/2 - log(-x sqrt(2 pi)).
    for (double x : {-3.0, -9.5, -10.5, -20.0, -37.0}) {
        const double direct = std::log(normalCdf(x));
        EXPECT_NEAR(logNormalCdf(x), direct, 1e-12 * std::fabs(direct)) << x;
        EXPECT_NEAR(inverseMillsRatio(x), normalDensity(x) / normalCdf(x), 1e-12 * -x) << x;
    }
    const double x = -300.0;
    EXPECT_NEAR(logNormalCdf(x), -0.5 * x * x - std::log(-x * std::sqrt(2.0 * M_PI)), 1e-4);
    EXPECT_NEAR(inverseMillsRatio(x), -x, 0.01);
}

TEST(DenseSolve, SolvesAPivotingSystemAndRefusesASingularOne) {
    // The zero in the corner needs a row exchange.
    const LuFactors lu = luFactorise({0, 2, 1, 1, 1, 1, 2, 1, 3}, 3);
    ASSERT_TRUE(lu.regular);
    std::vector<double> b{5, 6, 14};  // x = (2, 1, 3) gives these
    luSolve(lu, b);
    expectNear(b, {2, 1, 3}, 1e-12, "solution");
    EXPECT_FALSE(luFactorise({1, 2, 2, 4}, 2).regular);
}

// ---------------------------------------------------------------------------
// Bias removal with screening

TEST(P913, ThreeFilmsThreeExpertsByHand) {
    const RatingMatrix marks = RatingMatrix::fromFilmRows({{3, 4, 1}, {2, 1, 3}, {4, 1, 3}});
    const P913Result r = fitP913(marks);
    expectNear(column(r.experts, [](const P913Expert& e) { return e.bias; }),
               {0.555556, -0.444444, -0.111111}, kHandTolerance, "bias");
    expectNear(scoresOf(r.films), {2.666667, 2.0, 2.666667}, kHandTolerance, "score");
    expectNear(halfWidthsOf(r.films), {1.898504, 1.088867, 1.212511}, kHandTolerance, "ci");
    expectSymmetric(r.films);
    for (const P913Expert& e : r.experts) EXPECT_FALSE(e.rejected);
}

TEST(P913, MissingCellsAreLeftOutOfEveryMean) {
    // Film means 2 and 3 over the present marks; the biases -1, 0, 1 bring
    // every mark to its film's mean.
    const RatingMatrix marks = RatingMatrix::fromFilmRows({{1, 2, 3}, {2, kNan, 4}});
    const P913Result r = fitP913(marks);
    expectNear(column(r.experts, [](const P913Expert& e) { return e.bias; }), {-1, 0, 1}, 1e-12,
               "bias");
    expectNear(scoresOf(r.films), {2, 3}, 1e-12, "score");
    expectNear(halfWidthsOf(r.films), {0, 0}, 1e-12, "ci");
}

TEST(P913, FilmsAndExpertsWithoutMarksGetNoNumbers) {
    RatingMatrix marks(3, 3);
    for (std::size_t f : {0u, 2u}) {
        marks.setMark(f, 0, 2.0 + static_cast<double>(f));
        marks.setMark(f, 1, 3.0 + static_cast<double>(f));
    }
    marks.setMark(2, 2, 9.0);
    marks.clearMark(2, 2);
    EXPECT_FALSE(marks.mark(2, 2).has_value());
    const P913Result r = fitP913(marks);
    EXPECT_TRUE(std::isnan(r.films[1].score));
    EXPECT_TRUE(std::isnan(r.experts[2].bias));
    EXPECT_FALSE(r.experts[2].rejected);
    EXPECT_NEAR(r.experts[0].bias, -0.5, 1e-12);
    EXPECT_NEAR(r.experts[1].bias, 0.5, 1e-12);
    // One mark left: a score without an interval.
    RatingMatrix single(1, 1);
    single.setMark(0, 0, 4.0);
    const P913Result one = fitP913(single);
    EXPECT_EQ(one.films[0].score, 4.0);
    EXPECT_TRUE(std::isnan(one.films[0].ciLow));
}

// Thirty experts who mark close to each film's quality, one of whom (the
// last) is planted far above on even films and far below on odd ones.
RatingMatrix panelWithOutlier(std::size_t films, std::size_t experts, std::uint32_t seed) {
    Panel panel(seed);
    RatingMatrix marks(films, experts);
    for (std::size_t f = 0; f < films; ++f) {
        const double quality = panel.uniform(1.5, 4.5);
        for (std::size_t e = 0; e + 1 < experts; ++e) {
            marks.setMark(f, e, quality + 0.1 * panel.normal());
        }
        marks.setMark(f, experts - 1, quality + (f % 2 == 0 ? 2.5 : -2.5));
    }
    return marks;
}

TEST(P913, ScreeningRejectsAPlantedOutlierOnly) {
    const RatingMatrix marks = panelWithOutlier(30, 30, 7);
    const P913Result r = fitP913(marks);
    for (std::size_t e = 0; e + 1 < marks.expertCount(); ++e) {
        EXPECT_FALSE(r.experts[e].rejected) << e;
    }
    EXPECT_TRUE(r.experts.back().rejected);
    // The outlier's bias is still given, and its marks leave the scores.
    EXPECT_NEAR(r.experts.back().bias, 0.0, 0.1);
    for (std::size_t f = 0; f < marks.filmCount(); ++f) {
        double sum = 0.0;
        for (std::size_t e = 0; e + 1 < marks.expertCount(); ++e) {
            sum += *marks.mark(f, e) - r.experts[e].bias;
        }
        EXPECT_NEAR(r.films[f].score, sum / static_cast<double>(marks.expertCount() - 1), 1e-12);
    }
}

TEST(P913, WhenEveryExpertWouldGoNoneDoes) {
    // Each film gets the same symmetric spread of marks (kurtosis in 2..4,
    // so the 2 sigma limit), rotated over ten experts: every one of them is
    // above on one film and below on another, 2 films in 10, and everybody's
    // bias is 0. A steady eleventh expert marking the mean is never outside:
    // with it the ten go; without it all ten would go, so none does.
    const double spread[] = {-3, -1, -1, 0, 0, 0, 0, 1, 1, 3};
    for (const bool steadyExpert : {true, false}) {
        const std::size_t experts = steadyExpert ? 11 : 10;
        RatingMatrix marks(10, experts);
        for (std::size_t f = 0; f < 10; ++f) {
            for (std::size_t e = 0; e < 10; ++e) marks.setMark(f, e, 5.0 + spread[(e + f) % 10]);
            if (steadyExpert) marks.setMark(f, 10, 5.0);
        }
        const P913Result r = fitP913(marks);
        for (std::size_t e = 0; e < experts; ++e) {
            EXPECT_EQ(r.experts[e].rejected, steadyExpert && e < 10) << steadyExpert << " " << e;
            EXPECT_NEAR(r.experts[e].bias, 0.0, 1e-12);
        }
        expectNear(scoresOf(r.films), std::vector<double>(10, 5.0), 1e-12, "score");
        // The steady expert's mark alone has no interval.
        EXPECT_EQ(std::isnan(halfWidth(r.films[0])), steadyExpert);
    }
}

// ---------------------------------------------------------------------------
// Maximum likelihood

TEST(Mle, SixFilmsFourExpertsByHand) {
    const RatingMatrix marks = RatingMatrix::fromFilmRows(
        {{5, 4, 5, 3}, {4, 4, 3, 3}, {3, 2, 4, 2}, {2, 3, 2, 1}, {1, 2, 2, 1}, {4, 5, 3, 4}});
    const MleResult r = fitMle(marks);
    EXPECT_TRUE(r.converged);
    expectNear(column(r.experts, [](const MleExpert& e) { return e.bias; }),
               {0.166667, 0.333333, 0.166667, -0.666667}, kHandTolerance, "bias");
    expectNear(column(r.experts, [](const MleExpert& e) { return e.inconsistency; }),
               {0.687184, 0.577350, 1.067187, 0.0}, kHandTolerance, "inconsistency");
    expectNear(scoresOf(r.films), {3.666667, 3.666667, 2.666667, 1.666667, 1.666667, 4.666667},
               kHandTolerance, "score");
    expectNear(halfWidthsOf(r.films), {0.571655, 0.383043, 0.752914, 0.383043, 0.383043, 0.739508},
               kHandTolerance, "ci");
    expectSymmetric(r.films);
    // The expert intervals as defined: 1.95996 v / sqrt(6) about the bias,
    // v sqrt(6 / chi2(6)) at 0.975 and 0.025.
    for (const MleExpert& e : r.experts) {
        EXPECT_NEAR(e.biasCiHigh - e.bias, 1.95996 * e.inconsistency / std::sqrt(6.0), 1e-12);
        EXPECT_NEAR(e.bias - e.biasCiLow, 1.95996 * e.inconsistency / std::sqrt(6.0), 1e-12);
        EXPECT_NEAR(e.inconsistencyCiLow, e.inconsistency * std::sqrt(6.0 / 14.44937534), 1e-8);
        EXPECT_NEAR(e.inconsistencyCiHigh, e.inconsistency * std::sqrt(6.0 / 1.237344246), 1e-8);
    }
}

TEST(Mle, ExactAdditivePanelWithMissingCellsIsRecovered) {
    const std::vector<double> quality{1.0, 2.5, 3.0, 4.25};
    const std::vector<double> bias{-0.5, 0.0, 0.75, -0.25};  // mean 0
    RatingMatrix marks(quality.size(), bias.size());
    for (std::size_t f = 0; f < quality.size(); ++f) {
        for (std::size_t e = 0; e < bias.size(); ++e) {
            if ((f + 2 * e) % 5 != 1) marks.setMark(f, e, quality[f] + bias[e]);
        }
    }
    const MleResult r = fitMle(marks);
    EXPECT_TRUE(r.converged);
    expectNear(scoresOf(r.films), quality, 1e-6, "score");
    expectNear(column(r.experts, [](const MleExpert& e) { return e.bias; }), bias, 1e-6, "bias");
    for (const MleExpert& e : r.experts) EXPECT_NEAR(e.inconsistency, 0.0, 1e-6);
}

TEST(Mle, GeneratedPanelRecoversBiasesAndInconsistencies) {
    constexpr std::size_t kFilms = 30;
    constexpr std::size_t kExperts = 24;
    Panel panel(2024);
    std::vector<double> quality(kFilms);
    for (double& q : quality) q = panel.uniform(1.0, 5.0);
    std::vector<double> bias(kExperts);
    std::vector<double> inconsistency(kExperts);
    double biasSum = 0.0;
    for (std::size_t e = 0; e < kExperts; ++e) {
        bias[e] = panel.uniform(-0.8, 0.8);
        inconsistency[e] = panel.uniform(0.2, 1.0);
        biasSum += bias[e];
    }
    // The model fixes the biases' mean at 0: the planted ones are centred,
    // and the films carry their mean.
    for (double& b : bias) b -= biasSum / kExperts;
    for (double& q : quality) q += biasSum / kExperts;
    RatingMatrix marks(kFilms, kExperts);
    for (std::size_t f = 0; f < kFilms; ++f) {
        for (std::size_t e = 0; e < kExperts; ++e) {
            // A few cells are left empty.
            if ((f * 7 + e * 3) % 31 == 0) continue;
            marks.setMark(f, e, quality[f] + bias[e] + inconsistency[e] * panel.normal());
        }
    }
    const MleResult r = fitMle(marks);
    EXPECT_TRUE(r.converged);

    int biasInside = 0;
    int inconsistencyInside = 0;
    for (std::size_t e = 0; e < kExperts; ++e) {
        const MleExpert& x = r.experts[e];
        if (x.biasCiLow <= bias[e] && bias[e] <= x.biasCiHigh) ++biasInside;
        if (x.inconsistencyCiLow <= inconsistency[e] && inconsistency[e] <= x.inconsistencyCiHigh) {
            ++inconsistencyInside;
        }
        EXPECT_NEAR(x.inconsistency, inconsistency[e], 0.5 * inconsistency[e]) << e;
    }
    int scoreInside = 0;
    for (std::size_t f = 0; f < kFilms; ++f) {
        if (r.films[f].ciLow <= quality[f] && quality[f] <= r.films[f].ciHigh) ++scoreInside;
    }
    // 95% intervals: nearly all of them hold the planted values. The
    // residual spread runs low (the scores take up part of each expert's
    // noise, most of the steadiest experts'), so fewer inconsistency
    // intervals hold theirs.
    EXPECT_GE(biasInside, 21);
    EXPECT_GE(inconsistencyInside, 18);
    EXPECT_GE(scoreInside, 25);

    // The plain bias removal finds the same biases without weighting.
    const P913Result plain = fitP913(marks);
    for (std::size_t e = 0; e < kExperts; ++e) {
        EXPECT_NEAR(plain.experts[e].bias, bias[e], 0.5) << e;
    }
}

// ---------------------------------------------------------------------------
// Paired comparisons

TEST(Pairs, FourFilmsByHand) {
    const WinMatrix wins{{0, 3, 2, 7}, {1, 0, 6, 3}, {4, 3, 0, 0}, {1, 2, 5, 0}};
    const BradleyTerryResult bt = fitBradleyTerry(wins);
    EXPECT_TRUE(bt.converged);
    expectNear(bt.strengths, {0.390928, 0.252804, 0.146676, 0.209592}, kHandTolerance, "p");
    expectNear(scoresOf(bt.films), {0.509892, 0.073984, -0.470407, -0.113469}, kHandTolerance,
               "bt score");
    expectNear(halfWidthsOf(bt.films), {0.609346, 0.756348, 0.812129, 0.754117}, kHandTolerance,
               "bt ci");
    expectSymmetric(bt.films);

    const ThurstoneResult th = fitThurstone(wins);
    EXPECT_TRUE(th.converged);
    expectNear(scoresOf(th.films), {0.307471, 0.048536, -0.281569, -0.074438}, kHandTolerance,
               "thurstone score");
    expectNear(halfWidthsOf(th.films), {0.448445, 0.449431, 0.422053, 0.453263}, kHandTolerance,
               "thurstone ci");
    expectSymmetric(th.films);
}

TEST(Pairs, TiesGiveASymmetricScale) {
    const WinMatrix wins{{0, 2.5, 3}, {1.5, 0, 2.5}, {1, 1.5, 0}};
    expectNear(scoresOf(fitBradleyTerry(wins).films), {0.534600, 0, -0.534600}, kHandTolerance,
               "bt");
    expectNear(scoresOf(fitThurstone(wins).films), {0.330507, 0, -0.330507}, kHandTolerance,
               "thurstone");
}

TEST(Pairs, ComparisonsBecomeWins) {
    // Positions 0..6 as kept in the result file: above 3 prefers the first film.
    struct Case {
        int position;
        double firstWins;
        double secondWins;
    };
    const Case cases[] = {{0, 0, 1}, {2, 0, 1}, {3, 0.5, 0.5}, {4, 1, 0}, {6, 1, 0}};
    for (const Case& c : cases) {
        const WinMatrix wins =
            winsFromComparisons(3, {{2, 0, comparisonFromScalePosition(c.position)}});
        EXPECT_EQ(wins[2][0], c.firstWins) << c.position;
        EXPECT_EQ(wins[0][2], c.secondWins) << c.position;
    }
    // Comparisons add up; those naming a film twice or out of range are left out.
    const WinMatrix wins = winsFromComparisons(
        2, {{0, 1, 2.0}, {1, 0, -1.0}, {0, 1, 0.0}, {1, 1, 3.0}, {0, 5, 1.0}, {0, 1, kNan}});
    EXPECT_EQ(wins, (WinMatrix{{0, 2.5}, {0.5, 0}}));
}

TEST(Pairs, GeneratedComparisonsRecoverTheScale) {
    // Twelve films on a known Thurstone scale, each pair compared by forty
    // experts who prefer the first film with probability Phi(v_i - v_j).
    constexpr std::size_t kFilms = 12;
    Panel panel(99);
    std::vector<double> truth(kFilms);
    for (std::size_t i = 0; i < kFilms; ++i) truth[i] = -1.1 + 0.2 * static_cast<double>(i);
    std::vector<PairComparison> comparisons;
    for (std::size_t i = 0; i < kFilms; ++i) {
        for (std::size_t j = i + 1; j < kFilms; ++j) {
            for (int expert = 0; expert < 40; ++expert) {
                const bool first = panel.uniform(0, 1) < normalCdf(truth[i] - truth[j]);
                comparisons.push_back({i, j, first ? 1.0 : -1.0});
            }
        }
    }
    const WinMatrix wins = winsFromComparisons(kFilms, comparisons);
    const ThurstoneResult th = fitThurstone(wins);
    const BradleyTerryResult bt = fitBradleyTerry(wins);
    int inside = 0;
    for (std::size_t i = 0; i < kFilms; ++i) {
        const FilmScore& s = th.films[i];
        if (s.ciLow <= truth[i] && truth[i] <= s.ciHigh) ++inside;
        // Both scales put the films in the planted order, give or take
        // neighbours; the logistic scale is about 1.7 times the normal one.
        EXPECT_NEAR(bt.films[i].score / 1.7, truth[i], 0.3) << i;
    }
    EXPECT_GE(inside, 10);
}

TEST(Pairs, FilmsWithoutComparisonsAreLeftOut) {
    // Film 1 is never compared: it has no score, and the others are fitted
    // as if it were not there.
    const WinMatrix withGap{{0, 0, 3}, {0, 0, 0}, {1, 0, 0}};
    const WinMatrix twoFilms{{0, 3}, {1, 0}};
    const BradleyTerryResult bt = fitBradleyTerry(withGap);
    const BradleyTerryResult btTwo = fitBradleyTerry(twoFilms);
    EXPECT_TRUE(std::isnan(bt.films[1].score));
    EXPECT_TRUE(std::isnan(bt.strengths[1]));
    EXPECT_NEAR(bt.films[0].score, btTwo.films[0].score, 1e-9);
    EXPECT_NEAR(halfWidth(bt.films[2]), halfWidth(btTwo.films[1]), 1e-9);
    // Two films, 3 wins to 1: p = (3/4, 1/4), log p differs by log 3 with
    // variance 1 / (4 * 3/16); with p summing to 1 each log p takes the
    // other film's share of that spread.
    EXPECT_NEAR(btTwo.films[0].score, 0.5 * std::log(3.0), 1e-7);
    EXPECT_NEAR(halfWidth(btTwo.films[0]), 1.95996 * 0.25 * std::sqrt(4.0 / 3.0), 1e-6);
    EXPECT_NEAR(halfWidth(btTwo.films[1]), 1.95996 * 0.75 * std::sqrt(4.0 / 3.0), 1e-6);

    const ThurstoneResult th = fitThurstone(withGap);
    EXPECT_TRUE(std::isnan(th.films[1].score));
    // Phi(v0 - v2) = 3/4 at the optimum.
    EXPECT_NEAR(normalCdf(th.films[0].score - th.films[2].score), 0.75, 1e-9);
    EXPECT_THROW(fitThurstone({{0, 1}, {1}}), std::invalid_argument);
}

TEST(Pairs, ScalesWithoutAFiniteMaximumDoNotConverge) {
    struct Case {
        const char* name;
        WinMatrix wins;
        bool tied;
    };
    const Case cases[] = {
        {"one film always wins", {{0, 2, 2}, {0, 0, 1}, {0, 1, 0}}, false},
        {"two films never lose to the other two",
         {{0, 1, 3, 1}, {1, 0, 1, 2}, {0, 0, 0, 1}, {0, 0, 1, 0}},
         false},
        {"a cycle of wins", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, true},
        {"a tie joins two films, the third never wins",
         {{0, 0.5, 3}, {0.5, 0, 2}, {0, 0, 0}},
         false},
        {"an uncompared film is left out", {{0, 2, 0}, {1, 0, 0}, {0, 0, 0}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(winsTieTheScale(c.wins), c.tied) << c.name;
        EXPECT_EQ(fitBradleyTerry(c.wins).converged, c.tied) << c.name;
        EXPECT_EQ(fitThurstone(c.wins).converged, c.tied) << c.name;
    }
    // A film that never wins has strength 0: no finite score.
    const BradleyTerryResult bt = fitBradleyTerry({{0, 4}, {0, 0}});
    EXPECT_EQ(bt.strengths[1], 0.0);
    EXPECT_TRUE(std::isinf(bt.films[1].score));
}

// ---------------------------------------------------------------------------
// JSON

TEST(SubjectModelsJson, ShapesNamesAndNumbers) {
    P913Result p913;
    p913.films = {{2.5, 2.0, 3.0}, {0.1, kNan, std::numeric_limits<double>::infinity()}};
    p913.experts = {{1.0 / 3.0, false}, {-0.25, true}};
    const std::vector<std::string> films{"C:\\clips\\\"a\".avi", "clips/b\n\x01\xc3\xa9.avi"};
    EXPECT_EQ(p913Json(p913, films, {"Tom", "Jerry"}),
              "{\"model\":\"p913\",\"films\":["
              "{\"film\":\"C:\\\\clips\\\\\\\"a\\\".avi\",\"score\":2.5,\"ci95\":[2,3]},"
              "{\"film\":\"clips/b\\n\\u0001\xc3\xa9.avi\",\"score\":0.1,\"ci95\":[null,null]}],"
              "\"experts\":[{\"expert\":\"Tom\",\"bias\":0.3333333333333333,\"rejected\":false},"
              "{\"expert\":\"Jerry\",\"bias\":-0.25,\"rejected\":true}]}");

    MleResult mle;
    mle.films = {{1e-9, -1e21, 4.0}};
    mle.experts = {{0.5, 0.25, 0.75, 0.125, 0.0625, 2.0}};
    EXPECT_EQ(mleJson(mle, {"x"}, {"e\xff"}),
              "{\"model\":\"mle\",\"films\":[{\"film\":\"x\",\"score\":1e-09,"
              "\"ci95\":[-1e+21,4]}],\"experts\":[{\"expert\":\"e\\ufffd\",\"bias\":0.5,"
              "\"bias_ci95\":[0.25,0.75],\"inconsistency\":0.125,"
              "\"inconsistency_ci95\":[0.0625,2]}]}");

    BradleyTerryResult bt;
    bt.films = {{1.0, 0.5, 1.5}};
    ThurstoneResult th;
    th.films = {{-1.0, -2.0, 0.0}};
    EXPECT_EQ(pairsJson(bt, th, {"f"}),
              "{\"model\":\"pairs\",\"bradley-terry\":[{\"film\":\"f\",\"score\":1,"
              "\"ci95\":[0.5,1.5]}],\"thurstone\":[{\"film\":\"f\",\"score\":-1,"
              "\"ci95\":[-2,0]}]}");

    EXPECT_THROW(p913Json(p913, {"only one"}, {"Tom", "Jerry"}), std::invalid_argument);
    EXPECT_THROW(pairsJson(bt, th, {}), std::invalid_argument);
}

TEST(SubjectModelsJson, NumbersReadBackExactly) {
    Panel panel(5);
    for (int i = 0; i < 200; ++i) {
        const double x = panel.normal() * std::pow(10.0, panel.uniform(-12, 12));
        BradleyTerryResult bt;
        bt.films = {{x, x, x}};
        const std::string json = pairsJson(bt, ThurstoneResult{{{x, x, x}}}, {"f"});
        const std::size_t at = json.find("\"score\":") + 8;
        EXPECT_EQ(std::strtod(json.c_str() + at, nullptr), x) << json;
    }
}

TEST(SubjectModelsJson, PythonParsesEveryModelsLine) {
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const RatingMatrix marks = panelWithOutlier(6, 30, 11);
    std::vector<std::string> films;
    std::vector<std::string> experts;
    for (std::size_t f = 0; f < marks.filmCount(); ++f) {
        films.push_back("D:\\tests\\\"clip\" \t" + std::to_string(f) + "\xe2\x82\xac.avi");
    }
    for (std::size_t e = 0; e < marks.expertCount(); ++e) {
        experts.push_back("expert \x7f\x1f " + std::to_string(e));
    }
    const WinMatrix wins{{0, 2, 1, 0, 3, 1}, {1, 0, 2, 1, 0, 2}, {2, 1, 0, 2, 1, 0},
                         {3, 2, 1, 0, 2, 1}, {0, 3, 2, 1, 0, 2}, {2, 1, 3, 1, 1, 0}};
    const testing::ScratchFolder folder("subject-models");
    const std::string models = folder.file("models.json");
    std::ofstream(models, std::ios::binary)
        << p913Json(fitP913(marks), films, experts) << "\n"
        << mleJson(fitMle(marks), films, experts) << "\n"
        << pairsJson(fitBradleyTerry(wins), fitThurstone(wins), films) << "\n";
    EXPECT_EQ(
        std::system(("python3 -m json.tool --json-lines '" + models + "' > /dev/null").c_str()), 0)
        << testing::readFile(models);
    // Every line is one object of its shape, and names read back as given.
    const std::string check = folder.file("check.py");
    std::ofstream(check) << R"(import json, sys
p913, mle, pairs = [json.loads(line) for line in open(sys.argv[1], encoding='utf-8')]
assert p913['model'] == 'p913' and mle['model'] == 'mle' and pairs['model'] == 'pairs'
assert set(p913['experts'][0]) == {'expert', 'bias', 'rejected'}
assert set(mle['experts'][0]) == {'expert', 'bias', 'bias_ci95', 'inconsistency', 'inconsistency_ci95'}
assert set(pairs) == {'model', 'bradley-terry', 'thurstone'}
for films in (p913['films'], mle['films'], pairs['bradley-terry'], pairs['thurstone']):
    assert [set(f) for f in films] == [{'film', 'score', 'ci95'}] * 6
    assert films[2]['film'] == 'D:\\tests\\"clip" \t2\u20ac.avi'
assert mle['experts'][3]['expert'] == 'expert \x7f\x1f 3'
assert p913['experts'][29]['rejected'] is True
)";
    EXPECT_EQ(std::system(("python3 '" + check + "' '" + models + "'").c_str()), 0);
}

}  // namespace
}  // namespace quovis
