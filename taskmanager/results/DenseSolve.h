#pragma once
// Solving small dense linear systems: an LU factorisation with partial
// pivoting of a square row-major matrix, and solves against it.

#include <cstddef>
#include <vector>

namespace quovis {

struct LuFactors {
    std::vector<double> lu;           // L below the diagonal (unit diagonal), U on and above
    std::vector<std::size_t> pivots;  // row swapped with row i at step i
    std::size_t size = 0;
    bool regular = false;  // false when a pivot vanished
};

// Factorises the n x n matrix. A pivot smaller than 1e-13 times the
// largest entry of the matrix counts as zero: the matrix is singular.
LuFactors luFactorise(std::vector<double> matrix, std::size_t n);

// Overwrites b with the solution of A x = b for a regular factorisation.
void luSolve(const LuFactors& factors, std::vector<double>& b);

}  // namespace quovis
