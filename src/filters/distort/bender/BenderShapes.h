// The ten bend shapes of "KRV Bender". Each answers, for the position t of a pixel's
// projection along A->B (0 at A, 1 at B), whether the pixel is displaced, the shape value f
// (the displacement in units of the amplitude) and the best-quality box half-sizes g x spread
// + 0.5 in layer units. Sines and cosines are taken in double on the double product of t
// and pi, so the three depths agree; the rest is single precision where no double is named.
#pragma once

#include <cmath>

namespace BenderFilterNS::shapes {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// The triangle 2t up to t = 0.5, 2 - 2t after.
inline float Peak(float t) {
  const float m = 2.0f * t;
  return m <= 1.0f ? m : 2.0f - m;
}

// 2 x min(f, 1 - f): the box is widest where the shape turns fastest.
inline float Nearer(float f) { return 2.0f * (f <= 0.5f ? f : 1.0f - f); }

inline bool Inside(float t) { return t > 0.0f && t < 1.0f; }

// The box half-sizes in layer units across x and y.
struct Box {
  float x, y;
};

// g x spread + 0.5 on both axes, in single precision.
inline Box SingleBox(float g, float spreadX, float spreadY) { return {g * spreadX + 0.5f, g * spreadY + 0.5f}; }
// The same in double, for the factors the shapes take in double.
inline Box DoubleBox(double g, float spreadX, float spreadY) {
  return {float(g * double(spreadX) + 0.5), float(g * double(spreadY) + 0.5)};
}

struct Bend {
  // Weight 0 still samples, at t = 0.
  static constexpr bool kSamplesAtZeroWeight = true;
  static bool Displaced(float t) { return t >= 0.0f; }
  static float Value(float t) { return t * t; }
  static Box Boxes(float t, float, float sx, float sy) { return SingleBox(t, sx, sy); }
};

struct Curvy {
  static constexpr bool kSamplesAtZeroWeight = false;
  static bool Displaced(float t) { return Inside(t); }
  static float Value(float t) {
    const float m = Peak(t);
    return m >= 1.0f ? 1.0f : m * m * (3.0f - 2.0f * m);
  }
  static Box Boxes(float, float f, float sx, float sy) { return SingleBox(Nearer(f), sx, sy); }
};

struct Triangle {
  static constexpr bool kSamplesAtZeroWeight = false;
  static bool Displaced(float t) { return Inside(t); }
  static float Value(float t) { return Peak(t); }
  static Box Boxes(float, float, float sx, float sy) { return SingleBox(1.0f, sx, sy); }
};

struct SmoothShift {
  static constexpr bool kSamplesAtZeroWeight = false;
  static bool Displaced(float t) { return t > 0.0f; }
  static float Value(float t) { return t < 1.0f ? t * t * (3.0f - 2.0f * t) : 1.0f; }
  static Box Boxes(float, float f, float sx, float sy) { return SingleBox(Nearer(f), sx, sy); }
};

struct SharpShift {
  static constexpr bool kSamplesAtZeroWeight = false;
  static bool Displaced(float t) { return t > 0.0f; }
  static float Value(float t) { return t < 1.0f ? t : 1.0f; }
  static Box Boxes(float, float, float, float) { return {0.5f, 0.5f}; }
};

struct Pointed {
  static constexpr bool kSamplesAtZeroWeight = false;
  static bool Displaced(float t) { return Inside(t); }
  static float Value(float t) {
    const float m = Peak(t);
    return m * m;
  }
  static Box Boxes(float, float f, float sx, float sy) { return DoubleBox(2.0 * double(f), sx, sy); }
};

struct Cupped {
  static constexpr bool kSamplesAtZeroWeight = false;
  static bool Displaced(float t) { return Inside(t); }
  static float Value(float t) { return float(std::sin(double(t) * kPi)); }
  static Box Boxes(float t, float, float sx, float sy) {
    return DoubleBox(1.5 * std::fabs(std::cos(double(t) * kPi)), sx, sy);
  }
};

struct Sinuous {
  static constexpr bool kSamplesAtZeroWeight = false;
  static bool Displaced(float t) { return Inside(t); }
  static float Value(float t) { return float(std::sin(double(t) * kTwoPi)); }
  static Box Boxes(float t, float, float sx, float sy) {
    return DoubleBox(1.5 * std::fabs(std::cos(double(t) * kTwoPi)), sx, sy);
  }
};

struct ZigZag {
  static constexpr bool kSamplesAtZeroWeight = false;
  static bool Displaced(float t) { return Inside(t); }
  static float Value(float t) {
    if (t < 0.25f) return 4.0f * t;
    if (t < 0.75f) return float(1.0 - 4.0 * (double(t) - 0.25));
    return float(4.0 * (double(t) - 0.75) - 1.0);
  }
  static Box Boxes(float, float, float sx, float sy) { return DoubleBox(1.5, sx, sy); }
};

struct Oscillator {
  static constexpr bool kSamplesAtZeroWeight = false;
  static bool Displaced(float t) { return t > 0.0f; }
  static float Value(float t) { return float(double(t) * std::sin(double(t) * kTwoPi)); }
  // 3 x spread x t in single precision, the product with |cos| and the + 0.5 in double.
  static Box Boxes(float t, float, float sx, float sy) {
    const double c = std::fabs(std::cos(double(t) * kTwoPi));
    return {float(double(3.0f * sx * t) * c + 0.5), float(double(3.0f * sy * t) * c + 0.5)};
  }
};

}  // namespace BenderFilterNS::shapes
