#pragma once
// Subject models over the experts' marks: bias removal with the BT.500
// screening, the maximum-likelihood model of each film's quality with each
// expert's bias and inconsistency, and the paired-comparison scales
// (Bradley-Terry, Thurstone case V) over the wins of a comparison method.
// Scores are on the experts' own mark scale.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quovis {

// The half width of a 95% interval in standard errors.
inline constexpr double kNormalQuantile975 = 1.95996;

// Marks of every expert for every film; a cell is empty where an expert did
// not mark a film. Every mean, standard deviation and count of the models is
// over the cells that hold a mark.
class RatingMatrix {
public:
    RatingMatrix() = default;
    RatingMatrix(std::size_t filmCount, std::size_t expertCount);

    // One row per film, one value per expert; a NaN value is an empty cell.
    // Rows shorter than the longest one are filled with empty cells.
    static RatingMatrix fromFilmRows(const std::vector<std::vector<double>>& rows);

    std::size_t filmCount() const { return filmCount_; }
    std::size_t expertCount() const { return expertCount_; }

    // Setting a NaN empties the cell.
    void setMark(std::size_t film, std::size_t expert, double mark);
    void clearMark(std::size_t film, std::size_t expert);
    bool hasMark(std::size_t film, std::size_t expert) const;
    std::optional<double> mark(std::size_t film, std::size_t expert) const;
    // The mark, NaN for an empty cell.
    double markOrNan(std::size_t film, std::size_t expert) const {
        return cells_[film * expertCount_ + expert];
    }

private:
    std::size_t filmCount_ = 0;
    std::size_t expertCount_ = 0;
    std::vector<double> cells_;
};

// A score with its 95% interval. A film without marks has NaN throughout.
struct FilmScore {
    double score = 0.0;
    double ciLow = 0.0;
    double ciHigh = 0.0;
};

struct P913Expert {
    double bias = 0.0;  // NaN for an expert without marks
    bool rejected = false;
};

struct P913Result {
    std::vector<FilmScore> films;
    std::vector<P913Expert> experts;
};

// Bias removal: each expert's bias is the mean over the films of its mark
// minus the film's mean; the bias-removed marks go through the BT.500
// screening (kurtosis test, 2 or sqrt(20) standard deviations, the 0.05 and
// 0.3 limits; if every expert would go, none does) and each film's score is
// the mean of the kept experts' bias-removed marks with the interval
// +- 1.95996 s / sqrt(n). Biases are given for every expert, kept or not.
// An expert's share of marks outside the spread is over the films it
// marked; a film whose bias-removed marks are all alike takes no part in the
// screening. A film with one kept mark has no interval (NaN).
P913Result fitP913(const RatingMatrix& marks);

struct MleExpert {
    double bias = 0.0;
    double biasCiLow = 0.0;
    double biasCiHigh = 0.0;
    double inconsistency = 0.0;
    double inconsistencyCiLow = 0.0;
    double inconsistencyCiHigh = 0.0;
};

struct MleResult {
    std::vector<FilmScore> films;
    std::vector<MleExpert> experts;
    int passes = 0;          // passes of the alternating projection made
    bool converged = false;  // the scores settled before the pass limit
};

// The maximum-likelihood model x = psi_film + b_expert + v_expert * noise by
// alternating projection: weighted film means with weights 1 / (v^2 + 1e-8),
// plain expert bias means, until the scores move by less than 1e-8 (at most
// 1000 passes). Biases are shifted to mean 0 and the scores with them.
MleResult fitMle(const RatingMatrix& marks);

inline constexpr double kMleWeightFloor = 1e-8;
inline constexpr double kMleTolerance = 1e-8;
inline constexpr int kMleMaxPasses = 1000;

// wins[i][j]: how often film i was preferred to film j, a tie counting one
// half to each. Square; the diagonal is ignored.
using WinMatrix = std::vector<std::vector<double>>;

// One comparison of two films: value > 0 prefers the first film, value < 0
// the second, 0 is a tie.
struct PairComparison {
    std::size_t first = 0;
    std::size_t second = 0;
    double value = 0.0;
};

// The wins of a list of comparisons over filmCount films. Comparisons of a
// film with itself or naming a film out of range are left out.
WinMatrix winsFromComparisons(std::size_t filmCount,
                              const std::vector<PairComparison>& comparisons);

// A comparison method's result value as a signed comparison: the result
// file keeps the position 0..6 on the comparison scale as the first film's
// value, 6 - position as the second's; positions above the middle 3 prefer
// the first (left) film, so the signed value is position - 3.
double comparisonFromScalePosition(int position);

// Whether the wins give the scales a finite maximum: every compared film
// has beaten every other compared film, directly or through a chain of
// wins (the wins' graph is strongly connected). Otherwise some films always
// win against the rest, their scale runs away, and the fits below end
// without converging.
bool winsTieTheScale(const WinMatrix& wins);

struct BradleyTerryResult {
    std::vector<double> strengths;  // p, summing to 1
    std::vector<FilmScore> films;   // log p centred to mean 0
    int passes = 0;
    bool converged = false;
};

// Bradley-Terry by the MM iteration p_i <- W_i / sum_j n_ij / (p_i + p_j)
// from p_i = 1/M, renormalised to sum 1 each pass, until the strengths move
// by less than 1e-8. The intervals are +- 1.95996 standard errors of log p
// from the observed information in log p, bordered by the sum-to-1
// constraint on p. A film that never wins has strength 0 and score -inf.
// Films without any comparison are left out of the fit: NaN throughout.
// Throws std::invalid_argument for a matrix that is not square.
BradleyTerryResult fitBradleyTerry(const WinMatrix& wins);

struct ThurstoneResult {
    std::vector<FilmScore> films;  // v centred to mean 0
    int passes = 0;
    bool converged = false;
};

// Thurstone case V: the v maximising sum_ij wins_ij log Phi(v_i - v_j) with
// sum v = 0, by Newton steps on the bordered Hessian with a backtracking
// line search, until a step moves v by less than 1e-8. The intervals are
// +- 1.95996 standard errors from the observed information bordered by the
// sum-to-zero constraint. A scale without a maximum (a film that always
// wins) runs away and is not converged. Films without any comparison are
// left out; throws std::invalid_argument for a matrix that is not square.
ThurstoneResult fitThurstone(const WinMatrix& wins);

inline constexpr double kPairsTolerance = 1e-8;
inline constexpr int kPairsMaxPasses = 100000;
inline constexpr int kThurstoneMaxSteps = 200;

// One JSON object per model, on a single line without its line end. Films
// are named by their paths, experts by their names, in the order of the
// results; a non-finite number is written as null, numbers in the shortest
// form that reads back exactly. Strings are escaped for JSON, UTF-8 kept and
// stray bytes that are not UTF-8 written as U+FFFD. Throws
// std::invalid_argument when the names do not match the results in number.
std::string p913Json(const P913Result& result, const std::vector<std::string>& filmPaths,
                     const std::vector<std::string>& expertNames);
std::string mleJson(const MleResult& result, const std::vector<std::string>& filmPaths,
                    const std::vector<std::string>& expertNames);
std::string pairsJson(const BradleyTerryResult& bradleyTerry, const ThurstoneResult& thurstone,
                      const std::vector<std::string>& filmPaths);

}  // namespace quovis
