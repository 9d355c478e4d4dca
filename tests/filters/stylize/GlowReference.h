// The glow worked out in double precision from its formulas: the threshold window, the blur as
// a direct weighted sum (edges repeated, colour weighted by alpha), the intensity or the colour
// loop, and the composite over or under the source. Images are doubles in 0..1 units.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "filters/blur/MultiPassReference.h"
#include "filters/stylize/glow/GlowParams.h"
#include "params/KeyFrame.h"
#include "pixelops/blur/BlurReference.h"

namespace glowtest {

using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;

// The settings a case sets; every other parameter keeps its description's default.
struct GlowSettings {
  double threshold = 60, boost = 100, radius = 5, aspect = 0, intensity = 1;
  int basedOn = 1, composite = 0, operation = 1, colours = 0, looping = 2;
  double loops = 1, phase = 0, midpoint = 50, operationMix = 100;
  std::array<uint8_t, 4> colourA{255, 255, 255, 255}, colourB{255, 0, 0, 0};

  void Apply(KeyFrame& key) const {
    using namespace GlowFilterNS;
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    auto i = [&key](uint32_t id, int v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
    f(kGlowThresholdID, threshold);
    f(kGlowBoostID, boost);
    f(kGlowRadiusID, radius);
    f(kGlowAspectID, aspect);
    f(kGlowIntensityID, intensity);
    f(kColorLoopsID, loops);
    f(kColorPhaseID, phase);
    f(kMidpointID, midpoint);
    f(kOperationMixID, operationMix);
    i(kGlowBasedOnID, basedOn);
    i(kCompositeGlowID, composite);
    i(kGlowOperationID, operation);
    i(kGlowColorsID, colours);
    i(kColorLoopingID, looping);
    key.SetParamValue(kColorAID, ParameterValue::FromColour(colourA[0], colourA[1], colourA[2], colourA[3]));
    key.SetParamValue(kColorBID, ParameterValue::FromColour(colourB[0], colourB[1], colourB[2], colourB[3]));
  }
};

struct Window {
  double low, high, slope;
  double Tau(double v) const {
    if (!(v > low)) return 0.0;
    if (v > high) return 1.0;
    return slope / 256.0 * (v - low);
  }
};

inline Window WindowOf(double threshold, double boost) {
  const double t = threshold / 100.0, d = 6.25 / boost;
  Window w{std::max(t - d, 0.0), std::min(t + d, 1.0), 0.0};
  w.slope = std::trunc(256.0 / (w.high - w.low) + 1e-9);
  return w;
}

// The radius in output pixels of a full-resolution layer of fullW x fullH square pixels.
inline double RadiusOf(double radius, double fullW, double fullH) {
  return radius * 1.15 / (std::sqrt(720.0 * 486.0 * 0.9) / std::sqrt(fullW * fullH));
}

// The loop's colour of glow value w (alpha, red, green, blue).
inline Px LoopColour(const GlowSettings& s, double w, double intensity) {
  const double v = w * s.loops + s.phase / 360.0;
  const double f = v + 1.0 - std::ceil(v);
  double t = f;
  switch (s.looping) {
    case 1: t = 1.0 - f; break;
    case 2: t = f < 0.5 ? 2.0 * f : 2.0 * (1.0 - f); break;
    case 3: t = f < 0.5 ? 1.0 - 2.0 * f : 2.0 * f - 1.0; break;
    default: break;
  }
  const double mid = (1.0 - s.midpoint / 100.0) * 0.988 + 0.006;
  const double a = t <= mid ? 0.5 * t / mid : 0.5 * (1.0 + (t - mid) / (1.0 - mid));
  const double alpha = std::clamp(intensity * w, 0.0, 1.0);
  Px out{alpha, 0, 0, 0};
  for (int c = 1; c < 4; ++c) {
    const double ca = s.colourA[size_t(c)] / 255.0, cb = s.colourB[size_t(c)] / 255.0;
    out[size_t(c)] = std::clamp(std::min((a * ca + (1.0 - a) * cb) * alpha / (w + 0.00001), w), 0.0, 1.0);
  }
  return out;
}

// One separable pass of the direct sum over rows (horizontal) or columns; below radius 0.05 a copy.
inline std::vector<std::array<double, 4>> BlurPass(const std::vector<std::array<double, 4>>& in, long w, long h,
                                                   double r, bool triangle, bool horizontal) {
  if (!(r >= 0.05)) return in;
  const std::vector<double> weights = BlurReference::Weights(r, triangle);
  const long R = long(weights.size() / 2);
  double norm = 0.0;
  for (double v : weights) norm += v;
  std::vector<std::array<double, 4>> out(in.size());
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      std::array<double, 4> sum{};
      for (long k = -R; k <= R; ++k) {
        const long xx = horizontal ? std::clamp(x + k, 0L, w - 1) : x;
        const long yy = horizontal ? y : std::clamp(y + k, 0L, h - 1);
        for (int c = 0; c < 4; ++c) sum[size_t(c)] += weights[size_t(k + R)] * in[size_t(yy * w + xx)][size_t(c)];
      }
      for (int c = 0; c < 4; ++c) out[size_t(y * w + x)][size_t(c)] = sum[size_t(c)] / norm;
    }
  return out;
}

// The blurred image: premultiplied for the pixels (premultiply true), or channel 0 alone.
inline Image Blur(const Image& in, double rh, double rv, bool triangle, bool premultiply) {
  std::vector<std::array<double, 4>> v(in.p.size());
  for (size_t i = 0; i < in.p.size(); ++i) {
    const Px& p = in.p[i];
    v[i] = premultiply ? std::array<double, 4>{p[0], p[1] * p[0], p[2] * p[0], p[3] * p[0]} : p;
  }
  v = BlurPass(v, in.w, in.h, rh, triangle, true);
  v = BlurPass(v, in.w, in.h, rv, triangle, false);
  Image out(in.w, in.h);
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& q = v[i];
    if (!premultiply) {
      out.p[i] = q;
    } else if (q[0] > 0.0) {
      out.p[i] = {q[0], q[1] / q[0], q[2] / q[0], q[3] / q[0]};
    } else {
      out.p[i] = {0, 0, 0, 0};
    }
  }
  return out;
}

// top over bottom.
inline Px Over(const Px& top, const Px& bottom) {
  const double t = (1.0 - top[0]) * bottom[0], a = top[0] + t;
  if (!(a > 0.0)) return {0, 0, 0, 0};
  Px out{a, 0, 0, 0};
  for (int c = 1; c < 4; ++c) out[size_t(c)] = (top[size_t(c)] * top[0] + bottom[size_t(c)] * t) / a;
  return out;
}

// The glow before the operation step, in 0..1 units, of a source in 0..1 units; rh and rv the
// radii in output pixels.
inline Image GlowOf(const GlowSettings& s, const Image& source, double rh, double rv, bool triangle,
                    const Window* window = nullptr) {
  const Window given = window != nullptr ? *window : WindowOf(s.threshold, s.boost);
  // A window weighted by the chooser may ramp past 1; the integer builds' channels stop at full.
  auto tau = [&given](double v) { return kInteger ? std::min(given.Tau(v), 1.0) : given.Tau(v); };
  Image thresholded(source.w, source.h);
  for (size_t i = 0; i < source.p.size(); ++i) {
    const Px& p = source.p[i];
    if (s.colours == 0) {
      thresholded.p[i] = {p[0], tau(p[1]), tau(p[2]), tau(p[3])};
    } else {
      const double a = p[0], r = p[1], g = p[2], b = p[3];
      double v = 0;
      switch (s.basedOn) {
        case 0: v = a; break;
        case 1: v = 0.30078125 * r + 0.6015625 * g + 0.09765625 * b; break;
        case 2: v = (r + g + b) * 21823.0 / 65536.0; break;
        case 3: v = std::max({r, g, b}); break;
        case 4: v = r; break;
        case 5: v = b; break;
        case 6: v = g; break;
        default: break;
      }
      if (s.basedOn != 0 && a < 1.0) v *= a;
      double t = tau(v);
      if (s.basedOn == 0) t *= a;
      thresholded.p[i] = {t, 0, 0, 0};
    }
  }
  const bool blurs = rh != 0.0 || rv != 0.0;
  Image blurred = blurs ? Blur(thresholded, rh, rv, triangle, s.colours == 0) : thresholded;
  Image glow(source.w, source.h);
  const double k = std::trunc(s.intensity * 256.0 + 0.5) / 256.0;
  for (size_t i = 0; i < source.p.size(); ++i) {
    const Px& p = blurred.p[i];
    if (s.colours == 0) {
      glow.p[i] = {p[0], p[1] * k, p[2] * k, p[3] * k};
      if (kInteger)
        for (int c = 1; c < 4; ++c) glow.p[i][size_t(c)] = std::min(glow.p[i][size_t(c)], 1.0);
    } else {
      glow.p[i] = LoopColour(s, p[0], s.intensity);
    }
  }
  return glow;
}

// The last step: the glow on top of the source, behind it, or alone.
inline Image Composited(int mode, const Image& glow, const Image& source) {
  Image out = glow;
  for (size_t i = 0; i < out.p.size(); ++i) {
    if (mode == 0) out.p[i] = Over(glow.p[i], source.p[i]);
    if (mode == 1) out.p[i] = Over(source.p[i], glow.p[i]);
  }
  return out;
}

// Build units to 0..1 and back.
inline Image ToUnits(const Image& in) {
  Image out = in;
  for (Px& p : out.p)
    for (double& c : p) c /= kWhite;
  return out;
}
inline Image ToBuild(const Image& in) {
  Image out = in;
  for (Px& p : out.p)
    for (double& c : p) c *= kWhite;
  return out;
}

}  // namespace glowtest
