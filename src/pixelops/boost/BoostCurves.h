#pragma once

#include <algorithm>
#include <cmath>

// The per-channel curves of the boost blends, on channel values as fractions (b the
// background's, t the layer's). Each returns b when t equals b.
namespace BoostCurves {

inline double SignedSquare(double x) { return x * std::fabs(x); }

inline double SignedRoot(double s) { return s >= 0 ? std::sqrt(s) : -std::sqrt(-s); }

inline double EqualPowerPositive(double b, double t) {
  if (t == b) return b;
  return SignedRoot((SignedSquare(b) + SignedSquare(t)) / 2);
}

inline double EqualPowerNegative(double b, double t) {
  if (t == b) return b;
  return 1 - SignedRoot((SignedSquare(1 - b) + SignedSquare(1 - t)) / 2);
}

// Each value weighted by its distance from the bias point; 0 when both weights are 0.
inline double Bias(double b, double t, double point, double softness) {
  if (t == b) return b;
  const double wb = std::fabs(b - point) + softness, wt = std::fabs(t - point) + softness;
  return wb + wt == 0 ? b : (b * wb + t * wt) / (wb + wt);
}

// e^min(80, (256 v - centre) k): the soft maximum's term for a value outside the table.
inline double ExpoTerm(double v, double centre, double k) { return std::exp(std::min(80.0, (256 * v - centre) * k)); }

}  // namespace BoostCurves
