/*
 * Provides the regularised lower incomplete gamma function, its inverse, the chi-squared quantile
 * built on that inverse, and standard-normal helpers for log-probabilities and the inverse Mills
 * ratio. regularisedGammaP chooses a power series or a continued fraction by comparing x with a +
 * 1. inverseRegularisedGammaP starts from a rough guess and refines it with bracketed Halley steps
 * that call regularisedGammaP each time. The normal helpers switch to a Mills-ratio continued
 * fraction far in the lower tail. The gamma functions return NaN outside their domain.
 */
#include "taskmanager/results/Distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quovis {

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kTiny = 1e-300;
constexpr int kMaxTerms = 100000;

// log(x^a e^-x / Gamma(a)), the factor both expansions share.
double logGammaPrefactor(double a, double x) {
    // Working in logs keeps large a or x from overflowing before the final exp.
    return a * std::log(x) - x - std::lgamma(a);
}

// P(a, x) by its power series, for x < a + 1.
double gammaPSeries(double a, double x) {
    double term = 1.0 / a;
    double sum = term;
    double denominator = a;
    for (int n = 0; n < kMaxTerms; ++n) {
        denominator += 1.0;
        term *= x / denominator;
        sum += term;
        // The loop stops once a term no longer changes the sum in double precision, or after
        // kMaxTerms terms.
        if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
    }
    return sum * std::exp(logGammaPrefactor(a, x));
}

// Q(a, x) = 1 - P(a, x) by its continued fraction (modified Lentz), for
// x >= a + 1.
double gammaQContinuedFraction(double a, double x) {
    double b = x + 1.0 - a;
    // kTiny replaces zero denominators, so the modified Lentz recursion never divides by zero.
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < kMaxTerms; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < kEpsilon) break;
    }
    return std::exp(logGammaPrefactor(a, x)) * h;
}

// A first guess at the inverse, close enough for the safeguarded steps:
// the Wilson-Hilferty cube for a > 1, the small-x power law below.
double inverseGammaGuess(double a, double p) {
    if (a > 1.0) {
        const double tail = p < 0.5 ? p : 1.0 - p;
        const double t = std::sqrt(-2.0 * std::log(tail));
        double z = (2.30753 + t * 0.27061) / (1.0 + t * (0.99229 + t * 0.04481)) - t;
        if (p < 0.5) z = -z;
        const double cube = 1.0 - 1.0 / (9.0 * a) - z / (3.0 * std::sqrt(a));
        return std::max(1e-3, a * cube * cube * cube);
    }
    const double t = 1.0 - a * (0.253 + a * 0.12);
    if (p < t) return std::pow(p / t, 1.0 / a);
    return 1.0 - std::log(1.0 - (p - t) / (1.0 - t));
}

// Phi(-t) / phi(t) for t > 0 by its continued fraction
// 1 / (t + 1 / (t + 2 / (t + 3 / ...))), evaluated from the tail.
double millsRatio(double t) {
    double fraction = t;
    for (int k = 200; k >= 1; --k) fraction = t + k / fraction;
    return 1.0 / fraction;
}

// Below this the lower tail is taken from the Mills ratio.
constexpr double kFarLowerTail = -10.0;

}  // namespace

double regularisedGammaP(double a, double x) {
    // The negated comparisons also send a NaN a or x to NaN.
    if (!(a > 0.0) || !(x >= 0.0) || std::isinf(a)) return kNan;
    if (x == 0.0) return 0.0;
    if (std::isinf(x)) return 1.0;
    // The series converges quickly below a + 1, and the continued fraction above it.
    if (x < a + 1.0) return gammaPSeries(a, x);
    return 1.0 - gammaQContinuedFraction(a, x);
}

double inverseRegularisedGammaP(double a, double probability) {
    if (!(a > 0.0) || std::isinf(a) || !(probability >= 0.0 && probability <= 1.0)) return kNan;
    if (probability == 0.0) return 0.0;
    if (probability == 1.0) return kInfinity;

    const double logGammaA = std::lgamma(a);
    double low = 0.0;
    double high = kInfinity;
    double x = inverseGammaGuess(a, probability);
    for (int step = 0; step < 200; ++step) {
        const double error = regularisedGammaP(a, x) - probability;
        if (error == 0.0) return x;
        // P rises with x, so each evaluation narrows the bracket [low, high] around the root.
        if (error < 0.0) {
            low = x;
        } else {
            high = x;
        }
        // This is the derivative of P(a, x) in x, the gamma density, evaluated in logs.
        const double density = std::exp((a - 1.0) * std::log(x) - x - logGammaA);
        double next = kNan;
        if (density > 0.0 && std::isfinite(density)) {
            const double newton = error / density;
            // Halley's correction, bounded so that it never turns the step.
            const double curvature = std::min(1.0, newton * ((a - 1.0) / x - 1.0));
            next = x - newton / (1.0 - 0.5 * curvature);
        }
        // A step that leaves the bracket, or no step at all, falls back to growing x while there
        // is no upper bound yet, and to bisection once there is.
        if (!(next > low && next < high)) {
            next = std::isinf(high) ? std::max(2.0 * x, x + 1.0) : 0.5 * (low + high);
        }
        // Iteration stops when the step is within a few ulps of the new x, or when the bracket has
        // closed to that width.
        if (std::fabs(next - x) <= 4.0 * kEpsilon * next) return next;
        if (std::isfinite(high) && high - low <= 4.0 * kEpsilon * high) return next;
        x = next;
    }
    return x;
}

double chiSquaredQuantile(double probability, double degreesOfFreedom) {
    // A chi-squared variable with k degrees of freedom is twice a gamma variable of shape k / 2.
    // For example, probability 0.95 with 1 degree of freedom gives about 3.841.
    return 2.0 * inverseRegularisedGammaP(0.5 * degreesOfFreedom, probability);
}

double normalCdf(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

double normalDensity(double x) {
    constexpr double kInverseSqrtTwoPi = 0.398942280401432677939946059934;
    return kInverseSqrtTwoPi * std::exp(-0.5 * x * x);
}

double logNormalCdf(double x) {
    // Above -10 the plain log is accurate; below it, normalCdf loses precision and eventually
    // underflows to 0, which would give -infinity.
    if (x >= kFarLowerTail) return std::log(normalCdf(x));
    constexpr double kHalfLogTwoPi = 0.918938533204672741780329736406;
    // log Phi(x) is taken as log phi(x) plus log(Phi(x) / phi(x)), with the density already in
    // logs.
    return -0.5 * x * x - kHalfLogTwoPi + std::log(millsRatio(-x));
}

double inverseMillsRatio(double x) {
    // The same switch point keeps the ratio away from a tiny or zero denominator far in the lower
    // tail.
    if (x >= kFarLowerTail) return normalDensity(x) / normalCdf(x);
    return 1.0 / millsRatio(-x);
}

}  // namespace quovis
