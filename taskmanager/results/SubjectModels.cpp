/*
 * Fits subject models over a matrix of marks (film rows, expert columns, NaN meaning unmarked) or
 * a matrix of pairwise wins. fitP913 takes each expert's bias as that expert's mean offset from
 * the film means, screens out experts with the kurtosis-based rule, and averages the kept experts'
 * bias-removed marks. fitMle alternates weighted film scores and expert biases until the scores
 * settle, then reports biases and inconsistencies with intervals. fitBradleyTerry and fitThurstone
 * fit a scale over the compared films only. Both take their standard errors from an information
 * matrix bordered by the scale's constraint and return scores centred to mean 0; any film outside
 * the fit stays NaN.
 */
#include "taskmanager/results/SubjectModels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "taskmanager/results/DenseSolve.h"
#include "taskmanager/results/Distributions.h"

namespace quovis {

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The BT.500 screening's limits.
constexpr double kNormalKurtosisLow = 2.0;
constexpr double kNormalKurtosisHigh = 4.0;
constexpr double kNormalSpread = 2.0;
// The wider spread, about 4.47, used when a film's kurtosis falls outside [2, 4].
const double kOtherSpread = std::sqrt(20.0);
// An expert is rejected when more than this share of its films lie outside the spread and the
// outliers are nearly as often high as low.
constexpr double kOutsideShare = 0.05;
constexpr double kSymmetryLimit = 0.3;

// The inconsistency interval's chi-squared probabilities.
constexpr double kChiSquaredUpper = 0.975;
constexpr double kChiSquaredLower = 0.025;

// A running sum and count, for a mean.
struct RunningMean {
    double sum = 0.0;
    std::size_t count = 0;

    void add(double x) {
        sum += x;
        ++count;
    }
    // An empty mean is NaN instead of dividing by zero.
    double mean() const { return count == 0 ? kNan : sum / static_cast<double>(count); }
};

// The population standard deviation of the values, NaN without any.
template <typename Values>
double populationStd(const Values& values) {
    if (values.empty()) return kNan;
    double sum = 0.0;
    for (double x : values) sum += x;
    const double mean = sum / static_cast<double>(values.size());
    double d2 = 0.0;
    for (double x : values) d2 += (x - mean) * (x - mean);
    // The divisor is n, not n - 1.
    return std::sqrt(d2 / static_cast<double>(values.size()));
}

FilmScore scoreWithHalfWidth(double score, double halfWidth) {
    // The interval is symmetric about the score; a NaN half width gives NaN bounds.
    return {score, score - halfWidth, score + halfWidth};
}

// Each film's mean over its marks, NaN for a film without marks.
std::vector<double> filmMeans(const RatingMatrix& marks) {
    // Films without any mark keep NaN from the initial fill.
    std::vector<double> means(marks.filmCount(), kNan);
    for (std::size_t f = 0; f < marks.filmCount(); ++f) {
        RunningMean m;
        for (std::size_t e = 0; e < marks.expertCount(); ++e) {
            if (marks.hasMark(f, e)) m.add(marks.markOrNan(f, e));
        }
        means[f] = m.mean();
    }
    return means;
}

// Each expert's mean over its films of (mark - score), NaN for an expert
// without marks.
std::vector<double> expertOffsets(const RatingMatrix& marks, const std::vector<double>& scores) {
    std::vector<RunningMean> offsets(marks.expertCount());
    for (std::size_t f = 0; f < marks.filmCount(); ++f) {
        for (std::size_t e = 0; e < marks.expertCount(); ++e) {
            // Only marked cells count toward an expert's offset.
            if (marks.hasMark(f, e)) offsets[e].add(marks.markOrNan(f, e) - scores[f]);
        }
    }
    std::vector<double> out(marks.expertCount());
    for (std::size_t e = 0; e < out.size(); ++e) out[e] = offsets[e].mean();
    return out;
}

// Counts, for one film's bias-removed marks, the experts whose mark lies at
// or beyond the spread: P above, Q below. A film marked alike by everybody
// has no spread and takes no part.
void screenFilm(const RatingMatrix& marks, std::size_t film, const std::vector<double>& biases,
                std::vector<int>& p, std::vector<int>& q) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t e = 0; e < marks.expertCount(); ++e) {
        if (!marks.hasMark(film, e)) continue;
        // Each mark has its expert's bias removed before the moments are taken.
        sum += marks.markOrNan(film, e) - biases[e];
        ++n;
    }
    if (n == 0) return;
    const double mean = sum / static_cast<double>(n);
    double d2 = 0.0;
    double d4 = 0.0;
    for (std::size_t e = 0; e < marks.expertCount(); ++e) {
        if (!marks.hasMark(film, e)) continue;
        const double d = marks.markOrNan(film, e) - biases[e] - mean;
        d2 += d * d;
        d4 += d * d * d * d;
    }
    const double m2 = d2 / static_cast<double>(n);
    const double m4 = d4 / static_cast<double>(n);
    // No spread happens when every bias-removed mark is equal, including when a film has a single
    // mark; such a film counts toward nobody's P or Q.
    if (m2 == 0.0) return;
    const double sigma = std::sqrt(m2);
    // Kurtosis m4 / m2^2. For two marks at mean ± 1, m2 = 1 and m4 = 1, so kurtosis is 1; that is
    // outside [2, 4], so k is sqrt(20), and neither mark at ±1 sigma is counted.
    const double kurtosis = m4 / (m2 * m2);
    const double k = kurtosis >= kNormalKurtosisLow && kurtosis <= kNormalKurtosisHigh
                         ? kNormalSpread
                         : kOtherSpread;
    for (std::size_t e = 0; e < marks.expertCount(); ++e) {
        if (!marks.hasMark(film, e)) continue;
        const double x = marks.markOrNan(film, e) - biases[e];
        // With sigma > 0, one mark can count as above or below but never both.
        if (x >= mean + k * sigma) ++p[e];
        if (x <= mean - k * sigma) ++q[e];
    }
}

bool rejectedByScreening(int p, int q, std::size_t filmsMarked) {
    // An expert with no outliers or no marks is kept. This also keeps the division below from
    // seeing p + q = 0.
    if (p + q == 0 || filmsMarked == 0) return false;
    const double outside = static_cast<double>(p + q) / static_cast<double>(filmsMarked);
    const double asymmetry = std::abs(static_cast<double>(p - q)) / (p + q);
    // Example: p = 3, q = 2 over 20 films gives outside 0.25 > 0.05 and asymmetry 0.2 < 0.3, so
    // the expert is rejected; p = 5, q = 0 gives asymmetry 1, so the expert is kept.
    return outside > kOutsideShare && asymmetry < kSymmetryLimit;
}

std::vector<std::size_t> filmsMarkedPerExpert(const RatingMatrix& marks) {
    std::vector<std::size_t> counts(marks.expertCount(), 0);
    for (std::size_t f = 0; f < marks.filmCount(); ++f) {
        for (std::size_t e = 0; e < marks.expertCount(); ++e) {
            if (marks.hasMark(f, e)) ++counts[e];
        }
    }
    return counts;
}

double squaredDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double d2 = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Pairs with a non-finite value are skipped, so NaN scores never block convergence. The
        // loop runs over a's length.
        if (std::isfinite(a[i]) && std::isfinite(b[i])) d2 += (a[i] - b[i]) * (a[i] - b[i]);
    }
    return d2;
}

// The pairs models fit the films that take part in at least one comparison.
std::vector<std::size_t> comparedFilms(const WinMatrix& wins) {
    const std::size_t m = wins.size();
    for (const auto& row : wins) {
        // Any ragged win matrix is refused with invalid_argument before any fit.
        if (row.size() != m) throw std::invalid_argument("the win matrix is not square");
    }
    std::vector<std::size_t> films;
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            // The diagonal is ignored; a film joins once it won or lost against another.
            if (i != j && (wins[i][j] > 0.0 || wins[j][i] > 0.0)) {
                films.push_back(i);
                break;
            }
        }
    }
    return films;
}

// Whether every film of the list reaches every other following the wins
// from winner to loser (forward) or from loser to winner (backward).
bool allReached(const WinMatrix& wins, const std::vector<std::size_t>& films, bool forward) {
    std::vector<bool> reached(films.size(), false);
    // The search starts from the first listed film, so films must be non-empty. winsTieTheScale
    // returns early before calling this in that case.
    std::vector<std::size_t> stack{0};
    reached[0] = true;
    while (!stack.empty()) {
        const std::size_t a = stack.back();
        stack.pop_back();
        for (std::size_t b = 0; b < films.size(); ++b) {
            const double w = forward ? wins[films[a]][films[b]] : wins[films[b]][films[a]];
            if (!reached[b] && a != b && w > 0.0) {
                reached[b] = true;
                stack.push_back(b);
            }
        }
    }
    // Reaching every film both forward and backward means the win graph over the compared films is
    // strongly connected.
    return std::find(reached.begin(), reached.end(), false) == reached.end();
}

// The standard deviations of a scale's values from their information
// matrix (k x k, row-major) under one linear constraint on the values: the
// diagonal of the inverse of the information bordered by the constraint's
// gradient. NaN when the comparisons do not tie the scale together.
std::vector<double> borderedStandardErrors(const std::vector<double>& information,
                                           const std::vector<double>& constraint) {
    const std::size_t k = constraint.size();
    const std::size_t n = k + 1;
    std::vector<double> bordered(n * n, 0.0);
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j) bordered[i * n + j] = information[i * k + j];
        bordered[i * n + k] = constraint[i];
        bordered[k * n + i] = constraint[i];
    }
    std::vector<double> errors(k, kNan);
    const LuFactors lu = luFactorise(std::move(bordered), n);
    // A singular bordered matrix leaves every error NaN.
    if (!lu.regular) return errors;
    std::vector<double> column(n);
    for (std::size_t i = 0; i < k; ++i) {
        std::fill(column.begin(), column.end(), 0.0);
        column[i] = 1.0;
        luSolve(lu, column);
        // Each unit column solved gives one column of the inverse; its diagonal entry is the
        // variance. A negative diagonal gives NaN rather than a square root of a negative.
        errors[i] = column[i] >= 0.0 ? std::sqrt(column[i]) : kNan;
    }
    return errors;
}

// Scores centred to mean 0 over their finite values, with intervals of
// 1.95996 standard errors, written into the films they belong to.
std::vector<FilmScore> centredScores(std::size_t filmCount, const std::vector<std::size_t>& films,
                                     const std::vector<double>& values,
                                     const std::vector<double>& errors) {
    RunningMean finite;
    for (double v : values) {
        if (std::isfinite(v)) finite.add(v);
    }
    // Non-finite values are left out of the centre; if none are finite the centre is 0.
    const double centre = finite.count == 0 ? 0.0 : finite.mean();
    // Films outside the list keep NaN score and bounds.
    std::vector<FilmScore> scores(filmCount, FilmScore{kNan, kNan, kNan});
    for (std::size_t i = 0; i < films.size(); ++i) {
        // values[i] and errors[i] belong to film films[i].
        scores[films[i]] = scoreWithHalfWidth(values[i] - centre, kNormalQuantile975 * errors[i]);
    }
    return scores;
}

// The Thurstone log-likelihood of the scale v over the compared films.
double thurstoneLogLikelihood(const WinMatrix& wins, const std::vector<std::size_t>& films,
                              const std::vector<double>& v) {
    double sum = 0.0;
    for (std::size_t a = 0; a < films.size(); ++a) {
        for (std::size_t b = 0; b < films.size(); ++b) {
            const double w = a == b ? 0.0 : wins[films[a]][films[b]];
            // Each win of a over b adds log Phi(v_a - v_b), weighted by the win count.
            if (w > 0.0) sum += w * logNormalCdf(v[a] - v[b]);
        }
    }
    return sum;
}

}  // namespace

RatingMatrix::RatingMatrix(std::size_t filmCount, std::size_t expertCount)
    : filmCount_(filmCount), expertCount_(expertCount), cells_(filmCount * expertCount, kNan) {}

RatingMatrix RatingMatrix::fromFilmRows(const std::vector<std::vector<double>>& rows) {
    std::size_t experts = 0;
    // Rows may differ in length; the widest sets the expert count and shorter rows leave their
    // last experts unmarked. For rows {{3, 4}, {5}} the matrix is 2 x 2 with cell (1, 1) empty.
    for (const auto& row : rows) experts = std::max(experts, row.size());
    RatingMatrix matrix(rows.size(), experts);
    for (std::size_t f = 0; f < rows.size(); ++f) {
        for (std::size_t e = 0; e < rows[f].size(); ++e) matrix.setMark(f, e, rows[f][e]);
    }
    return matrix;
}

void RatingMatrix::setMark(std::size_t film, std::size_t expert, double mark) {
    // at() throws out_of_range on a bad index. Any non-finite mark, infinity included, is stored
    // as no mark.
    cells_.at(film * expertCount_ + expert) = std::isfinite(mark) ? mark : kNan;
}

void RatingMatrix::clearMark(std::size_t film, std::size_t expert) {
    setMark(film, expert, kNan);
}

bool RatingMatrix::hasMark(std::size_t film, std::size_t expert) const {
    // Unlike setMark, this index is not checked.
    return !std::isnan(cells_[film * expertCount_ + expert]);
}

std::optional<double> RatingMatrix::mark(std::size_t film, std::size_t expert) const {
    if (!hasMark(film, expert)) return std::nullopt;
    return markOrNan(film, expert);
}

P913Result fitP913(const RatingMatrix& marks) {
    const std::size_t films = marks.filmCount();
    const std::size_t experts = marks.expertCount();
    // Biases come from the plain film means, before any screening.
    const std::vector<double> biases = expertOffsets(marks, filmMeans(marks));

    std::vector<int> p(experts, 0);
    std::vector<int> q(experts, 0);
    for (std::size_t f = 0; f < films; ++f) screenFilm(marks, f, biases, p, q);

    const std::vector<std::size_t> filmsMarked = filmsMarkedPerExpert(marks);
    P913Result result;
    result.experts.resize(experts);
    bool anyKept = false;
    for (std::size_t e = 0; e < experts; ++e) {
        result.experts[e].bias = biases[e];
        result.experts[e].rejected = rejectedByScreening(p[e], q[e], filmsMarked[e]);
        // Only an expert with marks that survives screening counts as kept.
        if (filmsMarked[e] > 0 && !result.experts[e].rejected) anyKept = true;
    }
    // If screening would leave no expert with marks, the rejections are dropped and everyone is
    // kept.
    if (!anyKept) {
        for (P913Expert& expert : result.experts) expert.rejected = false;
    }

    result.films.resize(films);
    for (std::size_t f = 0; f < films; ++f) {
        RunningMean m;
        for (std::size_t e = 0; e < experts; ++e) {
            if (marks.hasMark(f, e) && !result.experts[e].rejected) {
                m.add(marks.markOrNan(f, e) - biases[e]);
            }
        }
        const double mean = m.mean();
        double halfWidth = kNan;
        // A half width needs at least two kept marks. It is the sample standard deviation over
        // sqrt(n): bias-removed marks 3 and 5 give mean 4, s = sqrt(2), half width 1.95996 ·
        // sqrt(2) / sqrt(2) ≈ 1.96.
        if (m.count > 1) {
            double d2 = 0.0;
            for (std::size_t e = 0; e < experts; ++e) {
                if (marks.hasMark(f, e) && !result.experts[e].rejected) {
                    const double d = marks.markOrNan(f, e) - biases[e] - mean;
                    d2 += d * d;
                }
            }
            const double n = static_cast<double>(m.count);
            halfWidth = kNormalQuantile975 * std::sqrt(d2 / (n - 1.0)) / std::sqrt(n);
        }
        result.films[f] = scoreWithHalfWidth(mean, halfWidth);
    }
    return result;
}

MleResult fitMle(const RatingMatrix& marks) {
    const std::size_t films = marks.filmCount();
    const std::size_t experts = marks.expertCount();
    // Starts from the plain film means and the biases they imply.
    std::vector<double> psi = filmMeans(marks);
    std::vector<double> bias = expertOffsets(marks, psi);
    std::vector<double> inconsistency(experts, kNan);
    std::vector<double> filmSpread(films, kNan);
    std::vector<double> nextPsi(films, kNan);
    std::vector<std::vector<double>> expertResiduals(experts);
    std::vector<double> filmResiduals;

    MleResult result;
    while (result.passes < kMleMaxPasses) {
        ++result.passes;
        for (auto& r : expertResiduals) r.clear();
        for (std::size_t f = 0; f < films; ++f) {
            filmResiduals.clear();
            for (std::size_t e = 0; e < experts; ++e) {
                if (!marks.hasMark(f, e)) continue;
                const double r = marks.markOrNan(f, e) - psi[f] - bias[e];
                expertResiduals[e].push_back(r);
                filmResiduals.push_back(r);
            }
            // Each film's spread is the population deviation of its residuals around the current
            // score and biases.
            filmSpread[f] = populationStd(filmResiduals);
        }
        for (std::size_t e = 0; e < experts; ++e) {
            inconsistency[e] = populationStd(expertResiduals[e]);
        }

        for (std::size_t f = 0; f < films; ++f) {
            double weighted = 0.0;
            double weights = 0.0;
            for (std::size_t e = 0; e < experts; ++e) {
                if (!marks.hasMark(f, e)) continue;
                // Each expert is weighted by the inverse of its squared inconsistency;
                // kMleWeightFloor keeps an expert with zero inconsistency from giving an infinite
                // weight.
                const double w = 1.0 / (inconsistency[e] * inconsistency[e] + kMleWeightFloor);
                weighted += w * (marks.markOrNan(f, e) - bias[e]);
                weights += w;
            }
            // A film with no weight left gets NaN.
            nextPsi[f] = weights > 0.0 ? weighted / weights : kNan;
        }
        // Biases are refitted to the new scores within the same pass.
        bias = expertOffsets(marks, nextPsi);
        // The step is the Euclidean change over films whose old and new scores are both finite.
        const double step = std::sqrt(squaredDistance(psi, nextPsi));
        psi.swap(nextPsi);
        // Without a step below the tolerance, the loop ends after kMleMaxPasses with converged
        // still false.
        if (step < kMleTolerance) {
            result.converged = true;
            break;
        }
    }

    RunningMean biasMean;
    for (double b : bias) {
        if (std::isfinite(b)) biasMean.add(b);
    }
    // Moves the biases to mean 0 and adds the same shift to every score, so each score plus bias
    // is unchanged.
    const double shift = biasMean.count == 0 ? 0.0 : biasMean.mean();

    std::vector<std::size_t> expertsPerFilm(films, 0);
    for (std::size_t f = 0; f < films; ++f) {
        for (std::size_t e = 0; e < experts; ++e) {
            if (marks.hasMark(f, e)) ++expertsPerFilm[f];
        }
    }
    result.films.resize(films);
    for (std::size_t f = 0; f < films; ++f) {
        const double n = static_cast<double>(expertsPerFilm[f]);
        result.films[f] =
            scoreWithHalfWidth(psi[f] + shift, kNormalQuantile975 * filmSpread[f] / std::sqrt(n));
    }

    const std::vector<std::size_t> filmsMarked = filmsMarkedPerExpert(marks);
    result.experts.resize(experts);
    for (std::size_t e = 0; e < experts; ++e) {
        MleExpert& out = result.experts[e];
        const double n = static_cast<double>(filmsMarked[e]);
        const double v = inconsistency[e];
        const double b = bias[e] - shift;
        out.bias = b;
        out.biasCiLow = b - kNormalQuantile975 * v / std::sqrt(n);
        out.biasCiHigh = b + kNormalQuantile975 * v / std::sqrt(n);
        out.inconsistency = v;
        // A chi-squared interval for the deviation with n degrees of freedom; the upper quantile
        // gives the lower bound.
        out.inconsistencyCiLow = v * std::sqrt(n / chiSquaredQuantile(kChiSquaredUpper, n));
        out.inconsistencyCiHigh = v * std::sqrt(n / chiSquaredQuantile(kChiSquaredLower, n));
    }
    return result;
}

WinMatrix winsFromComparisons(std::size_t filmCount,
                              const std::vector<PairComparison>& comparisons) {
    WinMatrix wins(filmCount, std::vector<double>(filmCount, 0.0));
    for (const PairComparison& c : comparisons) {
        // Comparisons with an out-of-range film, the same film twice or a NaN value are skipped.
        if (c.first >= filmCount || c.second >= filmCount || c.first == c.second) continue;
        if (std::isnan(c.value)) continue;
        // A positive value is a win for first, a negative one a win for second, and zero gives
        // each half a win.
        if (c.value > 0.0) {
            wins[c.first][c.second] += 1.0;
        } else if (c.value < 0.0) {
            wins[c.second][c.first] += 1.0;
        } else {
            wins[c.first][c.second] += 0.5;
            wins[c.second][c.first] += 0.5;
        }
    }
    return wins;
}

double comparisonFromScalePosition(int position) {
    // Position 3 becomes 0 (no preference), 5 becomes +2 and 1 becomes -2.
    return static_cast<double>(position) - 3.0;
}

bool winsTieTheScale(const WinMatrix& wins) {
    const std::vector<std::size_t> films = comparedFilms(wins);
    // With no compared films there is nothing to tie, so the scale counts as tied.
    if (films.empty()) return true;
    // Only a strongly connected win graph gives bounded strengths; otherwise some strengths drift
    // to 0 or without limit.
    return allReached(wins, films, true) && allReached(wins, films, false);
}

BradleyTerryResult fitBradleyTerry(const WinMatrix& wins) {
    const std::vector<std::size_t> films = comparedFilms(wins);
    const std::size_t k = films.size();
    BradleyTerryResult result;
    result.strengths.assign(wins.size(), kNan);

    std::vector<double> won(k, 0.0);
    // met holds the number of meetings of each pair in both directions, wins and ties together.
    std::vector<double> met(k * k, 0.0);
    for (std::size_t a = 0; a < k; ++a) {
        for (std::size_t b = 0; b < k; ++b) {
            if (a == b) continue;
            won[a] += wins[films[a]][films[b]];
            met[a * k + b] = wins[films[a]][films[b]] + wins[films[b]][films[a]];
        }
    }

    const bool bounded = winsTieTheScale(wins);
    // Starts from equal strengths summing to 1.
    std::vector<double> p(k, k == 0 ? 0.0 : 1.0 / static_cast<double>(k));
    std::vector<double> next(k);
    while (k > 0 && result.passes < kPairsMaxPasses) {
        ++result.passes;
        double total = 0.0;
        for (std::size_t a = 0; a < k; ++a) {
            double denominator = 0.0;
            for (std::size_t b = 0; b < k; ++b) {
                if (a != b && met[a * k + b] > 0.0) denominator += met[a * k + b] / (p[a] + p[b]);
            }
            // Each pass sets strength to wins divided by the sum of meetings over (p_a + p_b). A
            // film that never won gets strength 0.
            next[a] = won[a] / denominator;
            total += next[a];
        }
        // Renormalised to sum 1, since the update fixes strengths only up to a common factor.
        for (double& x : next) x /= total;
        const double step = std::sqrt(squaredDistance(p, next));
        p.swap(next);
        if (step < kPairsTolerance) {
            // A small step counts as converged only when the wins tie the scale.
            result.converged = bounded;
            break;
        }
    }

    // The information of log p: n p_a p_b / (p_a + p_b)^2 for each pair.
    std::vector<double> information(k * k, 0.0);
    std::vector<double> logStrength(k);
    for (std::size_t a = 0; a < k; ++a) {
        result.strengths[films[a]] = p[a];
        // A zero strength gives log -infinity. centredScores leaves it out of the centre, but it
        // still becomes that film's score.
        logStrength[a] = p[a] > 0.0 ? std::log(p[a]) : -kInfinity;
        for (std::size_t b = 0; b < k; ++b) {
            if (a == b || met[a * k + b] == 0.0) continue;
            const double sum = p[a] + p[b];
            const double w = sum > 0.0 ? met[a * k + b] * p[a] * p[b] / (sum * sum) : 0.0;
            information[a * k + a] += w;
            information[a * k + b] -= w;
        }
    }
    // The strengths are normalised to sum 1: in log p that constraint's
    // gradient is p itself.
    result.films =
        centredScores(wins.size(), films, logStrength, borderedStandardErrors(information, p));
    return result;
}

ThurstoneResult fitThurstone(const WinMatrix& wins) {
    const std::vector<std::size_t> films = comparedFilms(wins);
    const std::size_t k = films.size();
    ThurstoneResult result;
    // The scale starts flat at 0.
    std::vector<double> v(k, 0.0);
    std::vector<double> information(k * k);
    std::vector<double> gradient(k);

    // Fills the gradient and the information (the negative Hessian) at v.
    const auto derivatives = [&]() {
        std::fill(information.begin(), information.end(), 0.0);
        std::fill(gradient.begin(), gradient.end(), 0.0);
        for (std::size_t a = 0; a < k; ++a) {
            for (std::size_t b = 0; b < k; ++b) {
                const double w = a == b ? 0.0 : wins[films[a]][films[b]];
                if (w <= 0.0) continue;
                const double d = v[a] - v[b];
                const double lambda = inverseMillsRatio(d);
                // h is both the curvature of this pair's term and the weight of its entries in the
                // information matrix: added on the two diagonal cells, subtracted off the
                // diagonal.
                const double h = w * lambda * (d + lambda);
                gradient[a] += w * lambda;
                gradient[b] -= w * lambda;
                information[a * k + a] += h;
                information[b * k + b] += h;
                information[a * k + b] -= h;
                information[b * k + a] -= h;
            }
        }
    };

    const std::size_t n = k + 1;
    std::vector<double> bordered(n * n);
    std::vector<double> step(n);
    std::vector<double> trial(k);
    double likelihood = thurstoneLogLikelihood(wins, films, v);
    const bool bounded = winsTieTheScale(wins);
    while (k > 0 && result.passes < kThurstoneMaxSteps) {
        ++result.passes;
        derivatives();
        std::fill(bordered.begin(), bordered.end(), 0.0);
        for (std::size_t a = 0; a < k; ++a) {
            for (std::size_t b = 0; b < k; ++b) bordered[a * n + b] = information[a * k + b];
            // The ones border makes the solved step sum to zero, since step[k] is 0. The sum of v
            // therefore stays 0 on every pass.
            bordered[a * n + k] = 1.0;
            bordered[k * n + a] = 1.0;
            step[a] = gradient[a];
        }
        step[k] = 0.0;
        const LuFactors lu = luFactorise(bordered, n);
        // A singular system stops the fit with converged still false.
        if (!lu.regular) break;
        luSolve(lu, step);

        // Backtracking until the likelihood rises enough (Armijo).
        double slope = 0.0;
        for (std::size_t a = 0; a < k; ++a) slope += gradient[a] * step[a];
        double t = 1.0;
        bool moved = false;
        double moveNorm = 0.0;
        // At most 60 halvings, down to t = 2^-59.
        for (int halving = 0; halving < 60; ++halving, t *= 0.5) {
            for (std::size_t a = 0; a < k; ++a) trial[a] = v[a] + t * step[a];
            const double trialLikelihood = thurstoneLogLikelihood(wins, films, trial);
            // Armijo test: accept the trial if the log-likelihood rose by at least 1e-4 · t ·
            // slope.
            if (trialLikelihood >= likelihood + 1e-4 * t * slope) {
                moveNorm = std::sqrt(squaredDistance(v, trial));
                v.swap(trial);
                likelihood = trialLikelihood;
                moved = true;
                break;
            }
        }
        // Stops when no step was accepted or the accepted move is shorter than kPairsTolerance;
        // either counts as converged only when the wins tie the scale.
        if (!moved || moveNorm < kPairsTolerance) {
            result.converged = bounded;
            break;
        }
    }
    // Recomputed at the final v so the errors belong to the scale returned.
    derivatives();
    result.films = centredScores(wins.size(), films, v,
                                 borderedStandardErrors(information, std::vector<double>(k, 1.0)));
    return result;
}

}  // namespace quovis
