/*
 * Factorises a square row-major matrix with partial pivoting so that luSolve can then solve
 * against it, one right-hand side per call. luSolve should only be used once the factors report
 * regular.
 */
#include "taskmanager/results/DenseSolve.h"

#include <cmath>
#include <utility>

namespace quovis {

LuFactors luFactorise(std::vector<double> matrix, std::size_t n) {
    LuFactors f;
    f.lu = std::move(matrix);
    f.size = n;
    f.pivots.assign(n, 0);
    double largest = 0.0;
    for (double x : f.lu) largest = std::fmax(largest, std::fabs(x));
    // The threshold scales with the largest entry, so the singularity test does not depend on the
    // matrix's overall size.
    const double negligible = 1e-13 * largest;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t pivot = i;
        for (std::size_t r = i + 1; r < n; ++r) {
            if (std::fabs(f.lu[r * n + i]) > std::fabs(f.lu[pivot * n + i])) pivot = r;
        }
        f.pivots[i] = pivot;
        // The negated test also catches a NaN pivot. Returning here leaves regular false and lu
        // only partly factorised.
        if (!(std::fabs(f.lu[pivot * n + i]) > negligible)) return f;
        if (pivot != i) {
            for (std::size_t c = 0; c < n; ++c) std::swap(f.lu[i * n + c], f.lu[pivot * n + c]);
        }
        const double diagonal = f.lu[i * n + i];
        for (std::size_t r = i + 1; r < n; ++r) {
            const double factor = f.lu[r * n + i] / diagonal;
            f.lu[r * n + i] = factor;
            if (factor == 0.0) continue;
            for (std::size_t c = i + 1; c < n; ++c) f.lu[r * n + c] -= factor * f.lu[i * n + c];
        }
    }
    f.regular = true;
    return f;
}

void luSolve(const LuFactors& f, std::vector<double>& b) {
    const std::size_t n = f.size;
    for (std::size_t i = 0; i < n; ++i) {
        // The swaps are replayed in the order luFactorise applied them to whole rows.
        if (f.pivots[i] != i) std::swap(b[i], b[f.pivots[i]]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // L has a unit diagonal, so forward substitution needs no division.
        for (std::size_t c = 0; c < i; ++c) b[i] -= f.lu[i * n + c] * b[c];
    }
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t c = i + 1; c < n; ++c) b[i] -= f.lu[i * n + c] * b[c];
        b[i] /= f.lu[i * n + i];
    }
}

}  // namespace quovis
