#pragma once
// The few distribution functions the subject models need: the standard
// normal's distribution function and the chi-squared quantile, through the
// regularised incomplete gamma function and its inverse.

namespace quovis {

// P(a, x), the regularised lower incomplete gamma function, for a > 0 and
// x >= 0: a series below x = a + 1, a continued fraction for its complement
// above. NaN for arguments out of range.
double regularisedGammaP(double a, double x);

// The x with P(a, x) = probability, for a > 0 and 0 <= probability <= 1
// (0 and infinity at the ends). Newton-Halley steps kept inside a bracket
// that bisection narrows whenever a step would leave it. NaN out of range.
double inverseRegularisedGammaP(double a, double probability);

// The quantile of the chi-squared distribution with the given degrees of
// freedom (> 0): the x below which the given share of the distribution lies.
double chiSquaredQuantile(double probability, double degreesOfFreedom);

// The standard normal distribution function and its density.
double normalCdf(double x);
double normalDensity(double x);

// log(normalCdf(x)) and normalDensity(x) / normalCdf(x), both accurate far
// into the lower tail, where normalCdf itself underflows.
double logNormalCdf(double x);
double inverseMillsRatio(double x);

}  // namespace quovis
