// The light rays worked out per pixel in double precision: the snapshot from the settings,
// each pixel's distance (radial or the turned square), its pull factor k, the sample point
// in the single precision the rows form it, one plain bilinear read in 256ths of a pixel
// (transparent outside), and the ray alpha with the chooser's blends.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../blur/MultiPassReference.h"
#include "params/KeyFrame.h"
#include "platform/math/MathConstants.h"

namespace raystest {

using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;

struct Settings {
  int shape = 0;
  double radius = 0.4, x = 0.25, y = 0.25, direction = 0, intensity = 1, centerArea = 0.5, undistort = 0;
  bool colourFromSource = true;
  Pix32 colour = {{255, 255, 255, 255}};

  void Apply(KeyFrame& key) const {
    auto put = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    key.SetParamValue(0x900001, ParameterValue::FromInt(shape));
    put(0x900002, radius);
    put(0x900003, x);
    put(0x900004, y);
    put(0x900005, direction);
    put(0x900006, intensity);
    key.SetParamValue(0x900007, ParameterValue::FromColour(colour));
    key.SetParamValue(0x900008, ParameterValue::FromInt(colourFromSource ? 1 : 0));
    put(0x900009, centerArea);
    put(0x7A0008, undistort);
  }
};

// Destination pixels per layer unit, across and down.
struct Scale {
  float sx = 1, sy = 1;
};

inline int64_t Fixed(float v) {
  const float f = v * 256.0f;
  if (std::isnan(f)) return 0;
  return int64_t(std::clamp(double(f), -2147483648.0, 2147483647.0));
}

// Plain bilinear of all four channels at a 24.8 position; the integer builds round the sums.
inline Px Bilinear(const Image& in, int64_t fh, int64_t fv) {
  const int64_t h0 = fh >> 8, v0 = fv >> 8, fx = fh & 0xFF, fy = fv & 0xFF, d = (fx * fy) >> 8;
  const int64_t hs[4] = {h0, h0 + 1, h0, h0 + 1}, vs[4] = {v0, v0, v0 + 1, v0 + 1};
  const int64_t weights[4] = {256 - fx - fy + d, fx - d, fy - d, d};
  Px sum{};
  for (int i = 0; i < 4; ++i) {
    if (hs[i] < 0 || hs[i] >= in.w || vs[i] < 0 || vs[i] >= in.h) continue;
    for (int c = 0; c < 4; ++c) sum[size_t(c)] += double(weights[i]) * in.at(long(hs[i]), long(vs[i]))[size_t(c)];
  }
  for (double& c : sum) c = kInteger ? std::floor((c + 128) / 256) : c / 256;
  return sum;
}

inline Px ColourOf(const Settings& s) {
  auto level = [](uint8_t b) {
    if constexpr (kWhite == 255.0) return double(b);
    else if constexpr (kInteger) return b == 255 ? 32768.0 : double((b * 257) >> 1);
    else return double(float(b) * 0.003921569f);
  };
  return {level(s.colour.alpha), level(s.colour.red), level(s.colour.green), level(s.colour.blue)};
}

// The rays of `in`; `weights` the chooser's per-pixel weight 0..1 or empty.
inline Image Expected(const Settings& s, const Image& in, Scale scale = {}, const std::vector<double>& weights = {},
                      bool onUndistort = false, bool onIntensity = false) {
  Image out(in.w, in.h);
  const float ix = 1.0f / scale.sx, iy = 1.0f / scale.sy;
  const int64_t wl = int64_t(float(in.w) * ix), hl = int64_t(float(in.h) * iy);
  const float r = float(std::sqrt(double(float(wl * wl + hl * hl) * 0.25f)) * double(float(s.radius)) * 0.125);
  const float area = float(s.centerArea) * r + 0.00001f;
  const float cx = float(in.w) * float(s.x) * ix, cy = float(in.h) * float(s.y) * iy;
  const float theta = -float(s.direction) * kPi180;
  const double c = std::cos(theta), sn = std::sin(theta);
  if (r == 0.0f) return out;
  for (long y = 0; y < in.h; ++y)
    for (long x = 0; x < in.w; ++x) {
      const double w = weights.empty() ? 0.0 : weights[size_t(y * in.w + x)];
      const double u = onUndistort ? s.undistort / 100 + (1 - s.undistort / 100) * (1 - w) : double(float(s.undistort) / 100.0f);
      const float px = float(x) * ix - cx, py = float(y) * iy - cy;
      float d;
      if (s.shape == 1) d = float(std::max(std::fabs(float(px * c - py * sn)), std::fabs(float(px * sn + py * c)))) + area;
      else d = std::sqrt(px * px + py * py) + area;
      const float k = r / d;
      float qx = (k * px + cx) * scale.sx, qy = (k * py + cy) * scale.sy;
      const float t = float(u * u * u);
      qx = qx + (float(x) - qx) * t;
      qy = qy + (float(y) - qy) * t;
      const Px p = Bilinear(in, Fixed(qx), Fixed(qy));
      double i = double(k) * p[0] * s.intensity;
      if (onIntensity) i = p[0] + (std::clamp(i, 0.0, kWhite) - p[0]) * w;
      if (p[0] < 0 || !(i >= 0)) continue;
      const double alpha = kInteger ? std::floor(std::min(i, kWhite)) : std::min(i, 1.0);
      const Px colour = s.colourFromSource ? p : ColourOf(s);
      out.at(x, y) = {alpha, colour[1], colour[2], colour[3]};
    }
  return out;
}

}  // namespace raystest
