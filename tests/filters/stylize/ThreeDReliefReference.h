// A double-precision model of the relief's lighting and alpha passes for its tests: the
// normals from the height map with the view term, the five face colours, the two spotlights
// with their interpolated focus curves, and the cutoff alpha with the source added back, in
// 0..1 units (the integer builds' stored levels and 10-bit additions modelled where they
// decide a result).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "filters/stylize/relief/ReliefParams.h"
#include "image/BuildPixel.h"
#include "params/KeyFrame.h"

namespace relieftest {

inline constexpr bool kInteger = BuildTraits::kIsInteger;
inline constexpr double kWhite = double(kBuildWhiteLevel);
inline constexpr double kPi = std::numbers::pi;

using Rgb = std::array<int, 3>;

// x and y are fractions of the frame and may lie outside 0..1; intensity and size are percentages.
// manual is read only when focus is kFocusManual.
struct Light {
  Rgb colour{0, 0, 0};
  double x = 0.5, y = 0.5;
  double intensity = 100, size = 10;
  int focus = ThreeDReliefFilterNS::kFocusNormal;
  double manual = 100;
};

// Both lights default to black, which Lit skips, so a default render shows face colours alone.
struct ReliefSettings {
  double bevel = 5, scaleHeight = 50, reflections = 100, addOriginal = 0, cutoff = 1;
  int blurType = ThreeDReliefFilterNS::kBlurBoxSmooth, heightFrom = ThreeDReliefFilterNS::kFromLuminance;
  bool premultiply = false;
  int soften = ThreeDReliefFilterNS::kSoftenOff;
  Light a{.x = 0.75, .y = 0.25}, b{.x = 0.25, .y = 0.75};
  Rgb top{255, 255, 255}, left{0, 0, 0}, front{96, 96, 96}, right{0, 76, 127}, bottom{0, 0, 0};
  int chooserMode = ThreeDReliefFilterNS::kChooserScaleHeight;
  bool mapView = false;

  void Apply(KeyFrame& key) const {
    using namespace ThreeDReliefFilterNS;
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    auto i = [&key](uint32_t id, int v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
    auto c = [&key](uint32_t id, Rgb v) {
      key.SetParamValue(id, ParameterValue::FromColour(255, uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])));
    };
    f(kBevelWidthID, bevel);
    f(kScaleHeightID, scaleHeight);
    f(kReflectionsID, reflections);
    f(kAddOriginalID, addOriginal);
    f(kCutoffBelowID, cutoff);
    i(kBlurTypeID, blurType);
    i(kHeightFromID, heightFrom);
    i(kAlphaPremultiplyID, premultiply ? 1 : 0);
    i(kSoftenAlphaID, soften);
    // Both rows keep the same column order, because the loop below picks the setter and the value
    // by column.
    const uint32_t ids[2][6] = {
        {kSpotlightAID, kSpotlightAColorID, kSpotlightAIntensityID, kSpotlightAFocusID, kSpotlightAManualFocusID,
         kSpotlightASizeID},
        {kSpotlightBID, kSpotlightBColorID, kSpotlightBIntensityID, kSpotlightBFocusID, kSpotlightBManualFocusID,
         kSpotlightBSizeID}};
    const Light* lights[2] = {&a, &b};
    for (int k = 0; k < 2; ++k) {
      f(ids[k][0], lights[k]->x);
      // A light's position takes two consecutive identifiers, x and then y.
      f(ids[k][0] + 1, lights[k]->y);
      c(ids[k][1], lights[k]->colour);
      f(ids[k][2], lights[k]->intensity);
      i(ids[k][3], lights[k]->focus);
      f(ids[k][4], lights[k]->manual);
      f(ids[k][5], lights[k]->size);
    }
    c(kTopColorID, top);
    c(kLeftColorID, left);
    c(kFrontColorID, front);
    c(kRightColorID, right);
    c(kBottomColorID, bottom);
    i(kApplyPixelChooserID, chooserMode);
    i(kHeightMapViewID, mapView ? 1 : 0);
  }
};

// alpha, red, green, blue in 0..1 (the float build's units; lit colours unclamped).
using Px = std::array<double, 4>;

// Row-major samples; v must hold w * h values, and both sizes must be at least 1 for the clamps in
// at() to be valid. Reads beyond an edge repeat the edge sample, so the slope across the border is
// zero.
struct Field {
  long w = 0, h = 0;
  std::vector<double> v;
  double at(long x, long y) const {
    return v[size_t(std::clamp(y, 0L, h - 1) * w + std::clamp(x, 0L, w - 1))];
  }
};

struct Geometry {
  double sx = 1, sy = 1;  // output pixels per full-resolution square pixel
  bool highQuality = true;
};

// Brings an angle in turns into one turn: -0.25 becomes 0.75. A negative whole number gives 1
// rather than 0, which Lit's shortest-way difference treats as the same direction.
inline double Wrap(double v) { return v >= 0 ? std::fmod(v, 1.0) : 1.0 - std::fmod(-v, 1.0); }

// Every focus other than manual indexes the table directly, so it must be 0 to 4. A manual value
// of 250 gives the exponent 2.5.
inline double FocusOf(const Light& l) {
  constexpr double kExponents[] = {0.25, 0.8, 1.0, 1.25, 4.0};
  return l.focus == ThreeDReliefFilterNS::kFocusManual ? l.manual / 100.0 : kExponents[l.focus];
}

// The focus curve as the 51-entry table interpolates it.
inline double FocusCurve(double v, double focus) {
  if (v < 0) return std::pow(0.0, focus);
  const double z = v * 50.0;
  // The cap keeps k + 1 within the last entry when v is 1. For v = 0.5, z and k are both 25, so
  // entry 25 is taken whole: 0.0625 with exponent 4.
  const double k = std::min(std::floor(z), 49.0);
  return (k + 1 - z) * std::pow(k / 50.0, focus) + (z - k) * std::pow((k + 1) / 50.0, focus);
}

// A light's elevation about the centre of a w x h frame: 0 at the centre, pi/2 on the
// inscribed circle, pi at a corner and beyond.
inline void LightAngles(const Light& l, long w, long h, const Geometry& g, double& azimuth, double& elevation) {
  // Dividing by the scales measures the circle in square pixels, so it stays round at uneven
  // downsampling. In a 64 x 48 frame a light at (0.5, 0.75) is 12 below the centre, and asin(12 /
  // 24) gives pi/6.
  const double halfW = 0.5 * w / g.sx, halfH = 0.5 * h / g.sy;
  const double x = w * l.x / g.sx - halfW, y = h * l.y / g.sy - halfH;
  const double minHalf = std::min(halfW, halfH), diag = std::hypot(halfW, halfH);
  // Lights outside the frame are held at the corner distance, which keeps the second asin argument
  // at or below 1.
  const double d = std::min(std::hypot(x, y), diag);
  // Rows grow downwards, hence the negation; Lit negates gy for the same reason, so the two angles
  // can be compared.
  azimuth = -std::atan2(y, x);
  elevation = d <= minHalf ? std::asin(d / minHalf) : kPi / 2 + std::asin((d - minHalf) / (diag - minHalf));
}

inline Px Unit(Rgb c) { return {1.0, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0}; }

// The lit colour of every pixel (alpha: the map value) from the height map the passes read.
inline std::vector<Px> Lit(const Field& map, const ReliefSettings& s, const Geometry& g,
                           const std::function<double(long, long)>& lightWeight = nullptr) {
  const long w = map.w, h = map.h;
  const double res = std::sqrt(double(w) * double(h) / 349920.0);
  const double hs = 0.25 * s.scaleHeight * res;
  // The view term tilts the normals by (x - w/2) / (3.5 w), about -1/7 at the left edge to 1/7 at
  // the right. The vertical term uses the same factor, so it depends on the width too.
  const double vf = 1.0 / (w * 3.5 / g.sx);
  // Ordered by F below: 0 left, 1 bottom, 2 right, 3 top, 4 left again. The sixth entry keeps face
  // + 1 in range when F is exactly 4.
  const Px sides[6] = {Unit(s.left), Unit(s.bottom), Unit(s.right), Unit(s.top), Unit(s.left), Unit(s.left)};
  const Px front = Unit(s.front);
  struct On {
    Px colour;
    double a, e, q, inverseSize, focus, intensity;
  };
  std::vector<On> lights;
  for (const Light* l : {&s.a, &s.b}) {
    // A light of size 0 would still peak where the direction matches exactly, so it has to be
    // dropped here.
    if (l->colour == Rgb{0, 0, 0} || l->size == 0 || l->intensity == 0) continue;
    double az = 0, el = 0;
    LightAngles(*l, w, h, g, az, el);
    const double e = el / (2 * kPi), arc = 2 * kPi * e;
    lights.push_back({Unit(l->colour), Wrap(az / (2 * kPi)), e, arc * arc * arc / 6 + arc,
                      1.0 / (l->size / 100.0 + 0.00001), FocusOf(*l), l->intensity / 100.0});
  }
  std::vector<Px> out(size_t(w * h));
  for (long y = 0; y < h; ++y) {
    for (long x = 0; x < w; ++x) {
      const double c = map.at(x, y), C = c * hs;
      const double px = (x - w * 0.5) / g.sx * vf, py = (y - h * 0.5) / g.sy * vf;
      // Both differences are positive where the height falls to the right, which makes such a
      // slope take the right face's colour.
      const double gxR = (C - map.at(x + 1, y) * hs + px) * g.sx, gxL = (px - (C - map.at(x - 1, y) * hs)) * g.sx;
      const double gyD = (C - map.at(x, y + 1) * hs + py) * g.sy, gyU = (py - (C - map.at(x, y - 1) * hs)) * g.sy;
      const double samples[4][2] = {{gxR, gyD}, {gxL, gyD}, {gxL, gyU}, {gxR, gyU}};
      // A single sample uses only the right and lower neighbours.
      const int n = g.highQuality ? 4 : 1;
      Px sum{};
      for (int k = 0; k < n; ++k) {
        const double gx = samples[k][0], gy = samples[k][1];
        const double E = std::hypot(gx, gy);
        // A two-piece fit of the arctangent: E = 1 gives 0.786 against pi/4 = 0.7854. An exact
        // atan here would shift the colours away from the renderer's.
        const double A = E <= 1.4 ? 1.06839 * E - 0.28239 * E * E : 1.570796 - 0.89376 / (E + 0.000001);
        const double T = 2 * A, theta = std::atan2(-gy, gx + 0.000001);
        const double F = 4 * (theta + kPi) / (2 * kPi);
        const int face = std::clamp(int(std::floor(F)), 0, 4);
        const double f = F - face;
        const double I = 2 * T / kPi;
        Px colour{};
        for (int ch = 1; ch < 4; ++ch) {
          const double side = (1 - f * f) * sides[face][size_t(ch)] + (1 - (1 - f) * (1 - f)) * sides[face + 1][size_t(ch)];
          colour[size_t(ch)] = I <= 1 ? (1 - (1 - I) * (1 - I)) * side + (1 - I * I) * front[size_t(ch)] : side;
        }
        const double a = Wrap(theta / (2 * kPi)), e = T / (2 * kPi), arc = 2 * kPi * e, q = arc * arc * arc / 6 + arc;
        for (const On& l : lights) {
          double delta = std::fabs(a - l.a);
          // Takes the shorter way round: 0.9 and 0.1 of a turn are 0.2 apart, not 0.8.
          if (delta > 0.5) delta = 1 - delta;
          // Azimuth means little near the centre, so its difference is scaled by the smaller q,
          // which is 0 at zero elevation.
          const double m = std::min(q, l.q) * delta;
          const double v = 1 - std::hypot(e - l.e, m) * l.inverseSize;
          const double value = FocusCurve(v, l.focus) * l.intensity * (lightWeight ? lightWeight(x, y) : 1.0);
          for (int ch = 1; ch < 4; ++ch) colour[size_t(ch)] += value * l.colour[size_t(ch)];
        }
        for (int ch = 1; ch < 4; ++ch) sum[size_t(ch)] += colour[size_t(ch)];
      }
      Px& p = out[size_t(y * w + x)];
      for (int ch = 1; ch < 4; ++ch) p[size_t(ch)] = sum[size_t(ch)] / n * (s.reflections / 100.0);
      // The unscaled map value travels in alpha because AlphaPass compares it with the cutoff.
      p[0] = c;
    }
  }
  return out;
}

// A value as the build stores it, in 0..1 units (the integer builds clamp and round).
inline double Stored(double v) {
  if constexpr (kInteger) return std::round(std::clamp(v, 0.0, 1.0) * kWhite) / kWhite;
  else return v;
}

// The alpha pass over the lit pixels with the source (0..1 units).
inline std::vector<Px> AlphaPass(std::vector<Px> lit, const std::vector<Px>& source, const ReliefSettings& s) {
  // With cutoff 50 the limit is 0.506 for a transparent source and 0.495 for an opaque one. At the
  // default of 1 the opaque limit is below zero, so every opaque pixel passes.
  const double cutoff = s.cutoff * 0.01 * 1.012;
  // Truncated to 1024ths: 37 percent gives 378. A percentage too small to reach one step counts as
  // off.
  const long step = long(std::trunc(s.addOriginal * 0.01 * 1024.0));
  for (size_t i = 0; i < lit.size(); ++i) {
    Px& p = lit[i];
    const Px& src = source[i];
    // Storing comes before the cutoff test and the addition, so both work on the rounded levels in
    // integer builds.
    for (double& v : p) v = Stored(v);
    const bool passes = std::max(0.0, p[0]) >= src[0] * -0.011 + cutoff;
    auto added = [step](double unit) {
      if constexpr (kInteger) return double((long(std::lround(unit * kWhite)) * step) >> 10) / kWhite;
      else return double(step) * unit / 1024.0;
    };
    // With nothing added, colours stay as stored, so float values above 1 survive; the branch
    // below caps them.
    if (step == 0) {
      p[0] = passes ? 1.0 : 0.0;
      continue;
    }
    // A pixel that fails the cutoff shows the source's scaled alpha instead of vanishing.
    p[0] = passes ? 1.0 : std::min(1.0, added(src[0]));
    for (int ch = 1; ch < 4; ++ch) p[size_t(ch)] = std::min(1.0, added(src[size_t(ch)]) + p[size_t(ch)]);
  }
  return lit;
}

}  // namespace relieftest
