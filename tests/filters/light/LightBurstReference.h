// The light burst worked out per pixel in double precision: each ray's sample count, 24.8
// start, step and edge cut as the pixel rows form them, the samples read bilinearly in
// 256ths of a pixel or as the nearest pixel, the gathers of the sampler table (weights, sums
// and divisors), and the boost.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../blur/MultiPassReference.h"
#include "params/KeyFrame.h"

namespace bursttest {

using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;

// Positions are fractions of the layer size. `burst` 1 weights samples by their place on the ray,
// 2 centres the ray on the pixel, 0 does neither; `boostChannel` 0 boosts colour, 2 alpha, 1 both.
struct Settings {
  double x = 0.5, y = 0.5, boost = 1, rayLength = 0.5;
  int burst = 1, boostChannel = 0;
  bool halo = false, replace = false;
  Pix32 colour = {{255, 255, 230, 64}};

  void Apply(KeyFrame& key) const {
    auto put = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    put(0x8F0020, x);
    put(0x8F0021, y);
    put(0x8F0024, boost);
    put(0x8F001F, rayLength);
    key.SetParamValue(0x8F002A, ParameterValue::FromInt(burst));
    key.SetParamValue(0x8F002C, ParameterValue::FromInt(boostChannel));
    key.SetParamValue(0x8F0026, ParameterValue::FromInt(halo ? 1 : 0));
    key.SetParamValue(0x8F002B, ParameterValue::FromInt(replace ? 1 : 0));
    key.SetParamValue(0x8F0029, ParameterValue::FromColour(colour));
  }
};

// Drops the fraction towards zero and clamps to the signed 32-bit range. NaN is caught first
// because clamping would pass it through to an undefined conversion.
inline int64_t Saturate(double v) {
  if (std::isnan(v)) return 0;
  return int64_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

struct Ray {
  double dist = 0;
  int64_t n = 2, count = 2, startV = 0, startH = 0, stepV = 0, stepH = 0;
};

// The ray of pixel (x, y) in the single precision the rows use, 64-bit products.
inline Ray RayOf(const Settings& s, long w, long h, long x, long y, double shortening, bool best) {
  // The minus sign points a positive length from the pixel towards the source; a centred ray drops
  // the length's sign.
  const float factor = s.burst == 2 ? -std::fabs(float(s.rayLength)) : -float(s.rayLength);
  const float cx = float(w) * float(s.x), cy = float(h) * float(s.y);
  float dx = (float(x) - cx) * factor * float(shortening), dy = (float(y) - cy) * factor * float(shortening);
  // One component that is not finite clears both, so the ray becomes two samples on the pixel
  // itself.
  if (!std::isfinite(dx) || !std::isfinite(dy)) dx = dy = 0.0f;
  Ray r;
  const float dist = std::sqrt(dx * dx + dy * dy) + 0.00001f;
  r.dist = dist;
  // At a distance of 90, best quality takes 90 + 2 = 92 samples and draft takes floor(22.5) + 2 =
  // 24.
  r.n = Saturate(std::floor(double(dist * (best ? 1.0f : 0.25f))) + 2.0);
  if (s.burst == 2) {
    // 128 is half of 256, so the start moves back by half the ray and the pixel sits in its
    // middle.
    r.startV = Saturate(double(y * 256 - Saturate(double(dy * 128.0f))));
    r.startH = Saturate(double(x * 256 - Saturate(double(dx * 128.0f))));
  } else {
    r.startV = y * 256;
    r.startH = x * 256;
  }
  // The step divides by the full n, before any cut: dx = 90 with n = 92 gives 250.4, kept as 250.
  const float k = 256.0f / float(r.n);
  r.stepV = Saturate(double(dy * k));
  r.stepH = Saturate(double(dx * k));
  r.count = r.n;
  // Keeps the share of the ray inside the layer. With w = 100, x = 90, dx = 90 and n = 92 that is
  // 10 * 92 / 90 + 1 = 11.2, so 11 samples. The test ensures dx is not zero, and the 64-bit n
  // keeps the product from wrapping.
  if (float(x) + dx > float(w)) r.count = Saturate(double(float((w - x) * r.n) / dx + 1.0f));
  else if (float(x) + dx < -1.0f) r.count = Saturate(double(float(-r.n * x) / dx + 2.0f));
  // The vertical cut can only lower the count, so the edge that is reached first decides.
  if (float(y) + dy > float(h)) r.count = std::min(r.count, Saturate(double(float((h - y) * r.n) / dy + 1.0f)));
  else if (float(y) + dy < -1.0f) r.count = std::min(r.count, Saturate(double(float(-r.n * y) / dy + 2.0f)));
  return r;
}

// One sample at 24.8 position (v, h): bilinear with colour weighted by alpha (straight colour
// back), or the nearest pixel at (p + 128) >> 8; transparent outside.
inline Px Sample(const Image& in, int64_t v, int64_t h, bool best) {
  auto inside = [&](int64_t c, int64_t r) { return c >= 0 && c < in.w && r >= 0 && r < in.h; };
  if (!best) {
    const int64_t r = (v + 128) >> 8, c = (h + 128) >> 8;
    return inside(c, r) ? in.at(long(c), long(r)) : Px{};
  }
  v = Saturate(double(v));
  h = Saturate(double(h));
  // d is truncated, yet the four weights still add up to exactly 256: fx = 128 and fy = 64 give d
  // = 32 and weights 96, 96, 32, 32.
  const int64_t h0 = h >> 8, v0 = v >> 8, fx = h & 0xFF, fy = v & 0xFF, d = (fx * fy) >> 8;
  const int64_t hs[4] = {h0, h0 + 1, h0, h0 + 1}, vs[4] = {v0, v0, v0 + 1, v0 + 1};
  const double weights[4] = {double(256 - fx - fy + d), double(fx - d), double(fy - d), double(d)};
  if constexpr (kInteger) {
    // The integer builds' sampler: colour premultiplied per neighbour, the sums rounded to
    // levels, then colour divided out again.
    int64_t sum[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      // A neighbour outside adds nothing and the rest are not rescaled, so samples fade across the
      // border: at h = 99.765625 on a 100-pixel opaque row, alpha is 60 / 256.
      if (!inside(hs[i], vs[i])) continue;
      const Px& p = in.at(long(hs[i]), long(vs[i]));
      const int64_t wt = int64_t(weights[i]), a = int64_t(p[0]);
      sum[0] += wt * a;
      for (int c = 1; c < 4; ++c) {
        const int64_t v = int64_t(p[size_t(c)]);
        int64_t pm = v;
        if (a < int64_t(kWhite)) {
          if constexpr (kWhite == 255.0) {
            const int64_t t = v * a + 128;
            pm = (t + (t >> 8)) >> 8;
          } else {
            pm = (v * a + 16384) >> 15;
          }
        }
        sum[c] += wt * pm;
      }
    }
    const int64_t A = (sum[0] + 128) >> 8;
    if (A <= 0) return {};
    Px out{double(std::min<int64_t>(A, int64_t(kWhite)))};
    for (int c = 1; c < 4; ++c) {
      const int64_t R = (sum[c] + 128) >> 8;
      int64_t u = R;
      // Dividing by the rounded alpha truncates, so the round trip can lose a level: in 8 bits,
      // colour 200 at alpha 128 premultiplies to 100 and returns as 199.
      if (A < int64_t(kWhite)) u = kWhite == 255.0 ? (A >= 2 ? R * 255 / A : (A == 1 ? R * 255 : 0)) : (R << 15) / A;
      out[size_t(c)] = double(std::clamp<int64_t>(u, 0, int64_t(kWhite)));
    }
    return out;
  }
  Px sum{};
  for (int i = 0; i < 4; ++i) {
    if (!inside(hs[i], vs[i])) continue;
    const Px& p = in.at(long(hs[i]), long(vs[i]));
    const double wa = weights[i] / 256.0 * p[0];
    sum[0] += wa;
    for (int c = 1; c < 4; ++c) sum[c] += wa * p[size_t(c)];
  }
  // Written as a negated comparison so that NaN and negative alpha also give a clear pixel, and
  // the divisions below never see zero.
  if (!(sum[0] >= (kInteger ? 0.5 : FLT_MIN))) return {};
  return {sum[0], sum[1] / sum[0], sum[2] / sum[0], sum[3] / sum[0]};
}

// A tent that peaks at half alpha and is 0 at both ends: 0.25 and 0.75 both give 0.5. Alpha
// outside the range counts as 0.
inline double Halo(double a) {
  if (a < 0 || a > kWhite) return 0;
  return 2 * a <= kWhite ? 2 * a : 2 * (kWhite - a);
}

// Integer builds round half up and stop at white, with NaN becoming 0; the float build keeps
// values outside 0..1.
inline double Level(double v) {
  if constexpr (!kInteger) return v;
  if (!(v + 0.5 >= 1.0)) return 0;
  return std::min(std::floor(v + 0.5), kWhite);
}

// Unlike `Level`, this truncates and also clamps the float build. An infinite factor gives white,
// while NaN, such as 0 times infinity, fails both comparisons' positive sense and gives 0.
inline double BoostedLevel(double c, double f) {
  const double v = c * double(float(f));
  if (v >= kWhite) return kWhite;
  if (!(v > 0)) return 0;
  return kInteger ? std::floor(v) : v;
}

// The snapshot colour in the build's units.
inline Px ColourOf(const Settings& s) {
  // In 16 bits 230 becomes 59110 >> 1 = 29555; 255 needs its own case because the formula would
  // stop at 32767, one short of white.
  auto level = [](uint8_t b) {
    if constexpr (kWhite == 255.0) return double(b);
    else if constexpr (kInteger) return b == 255 ? 32768.0 : double((b * 257) >> 1);
    else return double(float(b) * 0.003921569f);
  };
  return {level(s.colour.alpha), level(s.colour.red), level(s.colour.green), level(s.colour.blue)};
}

// Pixel (x, y) of the burst; `weights` is the chooser's per-pixel weight 0..1 or empty.
inline Px Expected(const Settings& s, const Image& in, bool best, long x, long y, const std::vector<double>& weights = {},
                   double lengthScale = 0) {
  // Weight 0.25 at scale 0.4 leaves 1 - 0.75 * 0.4 = 0.7 of the ray. Weights are stored row by
  // row.
  const double shortening = weights.empty() ? 1.0 : double(1.0f - (1.0f - float(weights[size_t(y * in.w + x)])) * float(lengthScale));
  const Ray r = RayOf(s, in.w, in.h, x, y, shortening, best);
  const bool fade = s.burst == 1, colour = !s.replace;
  // Starting from the snapshot colour covers both replaced colours and rays that gather no alpha.
  Px out = ColourOf(s);
  double sw = 0, sc[3] = {0, 0, 0};
  const double n = double(r.n);
  for (int64_t i = 0; i < r.count; ++i) {
    const Px p = Sample(in, r.startV + i * r.stepV, r.startH + i * r.stepH, best);
    double wt = s.halo ? Halo(p[0]) : p[0];
    // Fade weights run n, n - 1, and so on, counted from the uncut n; for n = 4 they total 10,
    // which is the n(n + 1) / 2 divisor below.
    if (fade) wt *= n - double(i);
    // The colour gathers leave out weights that add nothing (plain, halo) or take away (fade).
    if (colour && (fade ? wt < 0 : wt == 0)) continue;
    sw += wt;
    for (int c = 0; c < 3; ++c) sc[c] += wt * p[size_t(c + 1)];
  }
  const double alpha = sw / (fade ? n * (n + 1) / 2 : n);
  if (colour && !(alpha > 0)) {
    out[0] = 0;
  } else {
    // Alpha is divided by the full ray but colour by the weight actually gathered, so a cut ray
    // gets fainter without getting darker.
    out[0] = Level(alpha);
    if (colour)
      for (int c = 0; c < 3; ++c) out[size_t(c + 1)] = Level(sc[c] / sw);
  }
  if (out[0] != 0) {
    // The falloff distance is the layer's diagonal over sqrt(32). For 100 x 50 it is 19.76, so at
    // distance 90 with a boost of 1 the factor is 19.76 / 109.76 + 1 = 1.18.
    const float diag = float(std::sqrt(double(in.w * in.w + in.h * in.h) * 0.03125));
    const float boost = std::fabs(float(s.rayLength)) * float(s.boost);
    const double f = double(diag / (float(r.dist) + diag) * boost + 1.0f);
    // A factor of exactly 1 must skip the boost, which would otherwise clamp float values outside
    // 0..1.
    if (f != 1.0) {
      if (s.boostChannel != 2)
        for (int c = 1; c < 4; ++c) out[size_t(c)] = BoostedLevel(out[size_t(c)], f);
      if (s.boostChannel != 0) out[0] = BoostedLevel(out[0], f);
    }
  }
  return out;
}

// Results go to a separate image, so each ray reads unmodified source pixels.
inline Image Expected(const Settings& s, const Image& in, bool best, const std::vector<double>& weights = {},
                      double lengthScale = 0) {
  Image out(in.w, in.h);
  for (long y = 0; y < in.h; ++y)
    for (long x = 0; x < in.w; ++x) out.at(x, y) = Expected(s, in, best, x, y, weights, lengthScale);
  return out;
}

}  // namespace bursttest
