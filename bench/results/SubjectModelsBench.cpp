// How long the subject models take on a big panel: bias removal and the
// maximum-likelihood model over experts x films of marks, and the
// paired-comparison scales over a comparison panel. Prints the figures.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "taskmanager/results/SubjectModels.h"

namespace {

// Runs the work once and returns its elapsed time in seconds by the steady clock, which a change
// of the system clock during a fit cannot bend; results come out through the lambda's captures.
template <typename Work>
double secondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    // std::atoi gives 0 for an argument that is not a number, so such an argument fails the check
    // below and prints the usage instead of running an empty panel.
    const int experts = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int films = argc > 2 ? std::atoi(argv[2]) : 100;
    const int pairFilms = argc > 3 ? std::atoi(argv[3]) : 100;
    const int pairExperts = argc > 4 ? std::atoi(argv[4]) : 20;
    // At least two comparison films are needed because the pair loop only makes pairs i < j; with
    // one film there would be no comparisons to fit.
    if (experts < 1 || films < 1 || pairFilms < 2 || pairExperts < 1) {
        std::fprintf(stderr,
                     "usage: bench_subject_models [experts] [films] [pair films] "
                     "[pair experts]\n");
        return 2;
    }
    // A fixed seed makes every run build the same panels, so timings from different builds are
    // taken on identical marks and comparisons.
    std::mt19937 random(2026);

    // Five-grade marks: quality, bias and inconsistency per expert, rounded
    // to the grades.
    std::uniform_real_distribution<double> quality(1.0, 5.0);
    std::uniform_real_distribution<double> bias(-0.7, 0.7);
    std::uniform_real_distribution<double> spread(0.2, 1.2);
    // Default parameters, mean 0 and deviation 1; each expert scales it by their own spread.
    std::normal_distribution<double> noise;
    std::vector<double> filmQuality(static_cast<std::size_t>(films));
    for (double& q : filmQuality) q = quality(random);
    quovis::RatingMatrix marks(static_cast<std::size_t>(films), static_cast<std::size_t>(experts));
    for (int e = 0; e < experts; ++e) {
        const double b = bias(random);
        const double v = spread(random);
        for (int f = 0; f < films; ++f) {
            // Example: quality 3.4, bias 0.5, spread 0.8 and noise -1.0 give 3.1, rounded to 3; a
            // sum of 5.6 rounds to 6 and the next line clamps it to 5.
            double x = std::round(filmQuality[static_cast<std::size_t>(f)] + b + v * noise(random));
            x = std::min(5.0, std::max(1.0, x));
            marks.setMark(static_cast<std::size_t>(f), static_cast<std::size_t>(e), x);
        }
    }

    quovis::P913Result p913;
    quovis::MleResult mle;
    // The two fits run one after the other on the same marks, each timed alone.
    const double p913Seconds = secondsOf([&] { p913 = quovis::fitP913(marks); });
    const double mleSeconds = secondsOf([&] { mle = quovis::fitMle(marks); });
    int rejected = 0;
    // Counts the experts the bias-removal fit flags as rejected.
    for (const auto& expert : p913.experts) rejected += expert.rejected ? 1 : 0;
    std::printf("%d experts x %d films of five-grade marks\n", experts, films);
    std::printf("  p913: %.3f s, %d experts rejected\n", p913Seconds, rejected);
    std::printf("  mle:  %.3f s, %d passes, %s\n", mleSeconds, mle.passes,
                mle.converged ? "converged" : "not converged");

    // A comparison panel: every expert compares every pair once on the
    // seven-position scale, leaning towards the better film.
    std::vector<double> strength(static_cast<std::size_t>(pairFilms));
    for (double& s : strength) s = quality(random);
    std::vector<quovis::PairComparison> comparisons;
    for (int e = 0; e < pairExperts; ++e) {
        for (int i = 0; i < pairFilms; ++i) {
            // Starting j at i + 1 compares each unordered pair once per expert: 100 films give
            // 4950 pairs, times 20 experts is 99000 comparisons.
            for (int j = i + 1; j < pairFilms; ++j) {
                const double lean = strength[static_cast<std::size_t>(i)] -
                                    strength[static_cast<std::size_t>(j)] + noise(random);
                // The lean is clamped to [-3, 3] and shifted to positions 0 to 6, above 3 when
                // film i is the stronger: a lean of 1.4 gives 4.4, rounded to 4; a lean of -5
                // gives 0.
                const int position =
                    static_cast<int>(std::lround(3.0 + std::max(-3.0, std::min(3.0, lean))));
                comparisons.push_back({static_cast<std::size_t>(i), static_cast<std::size_t>(j),
                                       quovis::comparisonFromScalePosition(position)});
            }
        }
    }
    quovis::WinMatrix wins;
    quovis::BradleyTerryResult bt;
    quovis::ThurstoneResult thurstone;
    // The win matrix is built and timed separately, and both fits below read the same matrix.
    const double winSeconds = secondsOf([&] {
        wins = quovis::winsFromComparisons(static_cast<std::size_t>(pairFilms), comparisons);
    });
    const double btSeconds = secondsOf([&] { bt = quovis::fitBradleyTerry(wins); });
    const double thurstoneSeconds = secondsOf([&] { thurstone = quovis::fitThurstone(wins); });
    std::printf("%d films, %d experts comparing every pair (%zu comparisons)\n", pairFilms,
                pairExperts, comparisons.size());
    std::printf("  wins:          %.3f s\n", winSeconds);
    std::printf("  bradley-terry: %.3f s, %d passes, %s\n", btSeconds, bt.passes,
                bt.converged ? "converged" : "not converged");
    std::printf("  thurstone:     %.3f s, %d steps, %s\n", thurstoneSeconds, thurstone.passes,
                thurstone.converged ? "converged" : "not converged");
    return 0;
}
