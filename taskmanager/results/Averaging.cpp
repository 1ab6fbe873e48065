/*
 * Turns the accepted experts' marks into per-film figures: the simple mean with its confidence
 * interval, the weighted mean, and screening counts that then decide which experts are rejected.
 * computeAverages drives the work film by film, and screenFilm adds each expert's outliers to the
 * p and q counters. rejectedByScreening judges each expert only once every film has been screened,
 * and it changes the records themselves. The post-screening means are therefore taken after the
 * rejection loop. ClickTotals sums click bins on its own, one accepted record at a time.
 */
#include "taskmanager/results/Averaging.h"

#include <cmath>
#include <cstdlib>

namespace quovis {

namespace {

constexpr double kConfidenceFactor = 1.96;  // two-sided 95 % of the normal distribution
constexpr double kNormalKurtosisLow = 2.0;
constexpr double kNormalKurtosisHigh = 4.0;
constexpr double kNormalSpread = 2.0;
constexpr double kOtherSpread = 4.472135955;  // the square root of 20
// The share of films an expert may lie outside the spread on before the expert can be rejected.
constexpr double kOutsideShare = 0.05;
// Below this imbalance between P and Q, the outliers count as falling on both sides.
constexpr double kSymmetryLimit = 0.3;

// The film must be a valid index into filmMarks, because operator[] does no bounds check.
double markOf(const ExpertResult& record, int32_t film) {
    return record.filmMarks[static_cast<std::size_t>(film)];
}

// The marks that one film received from the experts `counts` selects, in
// the order of the list.
template <typename Counts>
MeanFigures meanFigures(const std::vector<ExpertResult>& records, int32_t film, Counts counts) {
    std::vector<double> marks;
    marks.reserve(records.size());
    for (const ExpertResult& record : records) {
        if (counts(record)) marks.push_back(markOf(record, film));
    }
    return meanFiguresOf(marks);
}

// Counts, for one film, the experts whose mark lies beyond the spread of the
// marks: P above, Q below. A film everybody marked alike takes no part.
void screenFilm(const std::vector<ExpertResult>& records, int32_t film, const MeanFigures& simple,
                int32_t n, AverageFigures& figures) {
    double d2 = 0.0;
    double d4 = 0.0;
    for (const ExpertResult& record : records) {
        if (!record.accepted()) continue;
        const double d = markOf(record, film) - simple.mean;
        d2 += d * d;
        d4 += d * d * d * d;
    }
    // The central moments divide by the accepted count n, while s is the sample deviation (n - 1)
    // from meanFiguresOf.
    const double m2 = d2 / n;
    const double m4 = d4 / n;
    const double s = simple.stdDev;
    if (m2 == 0.0 || s == 0.0) return;
    const double kurtosis = m4 / (m2 * m2);
    // Kurtosis strictly between 2 and 4 counts as normal and takes 2 s either side; any other
    // value takes sqrt(20) s. For example, mean 3, s 0.5 and k 2 give the band 2 to 4, so a mark
    // of 4.5 adds one to p.
    const double k = kurtosis > kNormalKurtosisLow && kurtosis < kNormalKurtosisHigh ? kNormalSpread
                                                                                     : kOtherSpread;
    for (std::size_t e = 0; e < records.size(); ++e) {
        if (!records[e].accepted()) continue;
        const double x = markOf(records[e], film);
        if (x > simple.mean + k * s) ++figures.p[e];
        if (x < simple.mean - k * s) ++figures.q[e];
    }
}

// Example: with p 3, q 2 and 40 films, the share outside is 5/40 = 0.125 > 0.05 and the asymmetry
// is 1/5 = 0.2 < 0.3, so the expert is rejected. With p 5 and q 0 the asymmetry is 1, so the
// expert is kept.
bool rejectedByScreening(int32_t p, int32_t q, int32_t filmCount) {
    if (p + q == 0 || filmCount <= 0) return false;
    const double outside = static_cast<double>(p + q) / filmCount;
    const double asymmetry = std::abs(static_cast<double>(p - q)) / (p + q);
    return outside > kOutsideShare && asymmetry < kSymmetryLimit;
}

}  // namespace

// Example: for the values 2 and 4 the mean is 3, d2 is 2 and stdDev is sqrt(2). The half-width is
// 1.96 * sqrt(2) / sqrt(2) = 1.96, so the borders are 1.04 and 4.96.
MeanFigures meanFiguresOf(const std::vector<double>& values) {
    MeanFigures out;
    if (values.empty()) return out;
    const auto n = static_cast<int32_t>(values.size());
    double sum = 0.0;
    for (const double value : values) sum += value;
    out.mean = sum / n;
    if (n > 1) {
        double d2 = 0.0;
        for (const double value : values) {
            const double d = value - out.mean;
            d2 += d * d;
        }
        out.stdDev = std::sqrt(d2 / (n - 1));
    }
    const double halfWidth = kConfidenceFactor * out.stdDev / std::sqrt(static_cast<double>(n));
    out.leftBorder = out.mean - halfWidth;
    out.rightBorder = out.mean + halfWidth;
    return out;
}

AverageFigures computeAverages(std::vector<ExpertResult>& records, int32_t filmCount) {
    AverageFigures figures;
    figures.p.assign(records.size(), 0);
    figures.q.assign(records.size(), 0);
    const auto accepted = [](const ExpertResult& r) { return r.accepted(); };
    double weightSum = 0.0;
    for (const ExpertResult& record : records) {
        if (!record.accepted()) continue;
        ++figures.acceptedCount;
        weightSum += record.weight;
    }
    const int32_t n = figures.acceptedCount;
    // With no accepted expert or no films, films stays empty and p and q stay zero-filled, one
    // entry per record.
    if (n == 0 || filmCount <= 0) return figures;

    figures.films.resize(static_cast<std::size_t>(filmCount));
    for (int32_t f = 0; f < filmCount; ++f) {
        FilmAverages& film = figures.films[static_cast<std::size_t>(f)];
        film.simple = meanFigures(records, f, accepted);
        double weighted = 0.0;
        for (const ExpertResult& record : records) {
            if (record.accepted()) weighted += markOf(record, f) * record.weight;
        }
        // Every weight is at least 0.5, so the sum is never 0 here.
        film.kevMean = weighted / weightSum;
        // screenFilm needs this film's simple figures, so it runs only after they are set.
        screenFilm(records, f, film.simple, n, figures);
    }

    // Rejection waits until every film has been screened, because p and q sum over all films.
    for (std::size_t e = 0; e < records.size(); ++e) {
        if (!records[e].accepted()) continue;
        if (rejectedByScreening(figures.p[e], figures.q[e], filmCount)) {
            records[e].reject();
        } else {
            ++figures.keptByScreening;
        }
    }
    // When no expert survives the screening, itu stays empty for every film.
    if (figures.keptByScreening > 0) {
        const auto kept = [](const ExpertResult& r) { return r.accepted() && !r.rejected; };
        for (int32_t f = 0; f < filmCount; ++f) {
            figures.films[static_cast<std::size_t>(f)].itu = meanFigures(records, f, kept);
        }
    }
    return figures;
}

void ClickTotals::add(const ExpertResult& record) {
    if (!record.accepted()) return;
    // bins_ holds one entry per film from the constructor, and each record's bins are added to it
    // element by element.
    for (std::size_t f = 0; f < bins_.size(); ++f) {
        const ClickBins& bins = record.clickBinsOf(static_cast<int32_t>(f));
        for (std::size_t k = 0; k < bins.size(); ++k) bins_[f][k] += bins[k];
    }
}

}  // namespace quovis
