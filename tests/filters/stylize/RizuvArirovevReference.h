// The ring of displaced copies worked out per pixel in double precision: the copies' table
// from the settings, each copy's sample (the pixel under the point, or the exact area
// average of the one-pixel box the resampler places to 1/256 pixel, by brute force), the
// alpha-weighted sums, the mean alpha and the boost.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/distort/DistortReference.h"
#include "params/KeyFrame.h"
#include "platform/math/MathConstants.h"

namespace rizuvtest {

using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;

struct Settings {
  double copies = 4, radius = 10, angle = 0, boost = 0, randomRadius = 0, randomAngle = 0;
  double radiusSeed = 1, angleSeed = 100;
  bool includeOriginal = false;

  void Apply(KeyFrame& key) const {
    auto put = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    put(0x7A00AC, copies);
    key.SetParamValue(0x7A00AD, ParameterValue::FromInt(includeOriginal ? 1 : 0));
    put(0x7A00AE, radius);
    put(0x7A00AF, angle);
    put(0x7A00B0, boost);
    put(0x7A00B1, 100);
    put(0x7A00B2, randomRadius);
    put(0x7A00B3, radiusSeed);
    put(0x7A00B4, randomAngle);
    put(0x7A00B5, angleSeed);
  }
};

// The tap host without its poll counter: the renderer polls from all its workers at once,
// and these tests never stop it.
struct RingHost : multipasstest::TapHost {
  bool ProgressReport(int, int, bool) override { return false; }
};

struct Copy {
  float cos, sin, radius;
};

// The generator the jitters draw from: the C library's classic sequence.
struct Lcg {
  uint32_t state;
  float Next() {
    state = state * 1103515245u + 12345u;
    return float((state >> 16) & 0x7FFF) * (1.0f / 32767.0f) * 2.0f - 1.0f;
  }
};

// The copies of a layer `width` pixels wide at horizontal scale `sx`, in the single
// precision the positions are formed in.
inline std::vector<Copy> CopiesOf(const Settings& s, double width, float sx) {
  const int n = int(std::clamp(std::round(s.copies), 1.0, 50.0));
  const float start = float((s.angle - 90.0) * double(kPi180));
  const float r = float(width) * (1.0f / sx) * float(s.radius) / 200.0f;
  const float rr = float(s.randomRadius * 0.01), ra = float(s.randomAngle * 0.01 * double(kTwoPi) / n);
  Lcg angles{uint32_t(std::lround(s.angleSeed))}, radii{uint32_t(std::lround(s.radiusSeed))};
  std::vector<Copy> copies;
  for (int i = 0; i < n; ++i) {
    const float theta = angles.Next() * ra + (float(i) * kTwoPi / float(n) + start);
    const float jitter = radii.Next();
    copies.push_back({std::cos(theta), std::sin(theta), jitter * rr * r + r});
  }
  return copies;
}

// The resampler's one-pixel box about (x + 0.5, y + 0.5): edges truncated to 1/256 pixel.
inline Px BoxSample(const Image& in, float x, float y) {
  auto edge = [](float v) { return std::trunc(double(v * 256.0f)) / 256.0; };
  const float cx = x + 0.5f, cy = y + 0.5f;
  const double x0 = edge(cx - 0.5f), x1 = edge(cx + 0.5f), y0 = edge(cy - 0.5f), y1 = edge(cy + 0.5f);
  return distorttest::BoxAverage(in, x0, x1, y0, y1);
}

inline Px NearestSample(const Image& in, float x, float y) {
  if (x >= 0.0f && x < float(in.w) && y >= 0.0f && y < float(in.h)) return in.at(long(x), long(y));
  return {};
}

// Whether the one-pixel box about (x + 0.5, y + 0.5) lies partly outside the source, where
// the resampler places the covered share of the border pixels only to 1/256 pixel.
inline bool CrossesBorder(const Image& in, float x, float y) {
  const double x0 = x, y0 = y;
  const bool inside = x0 >= 0.0 && y0 >= 0.0 && x0 + 1.0 <= double(in.w) && y0 + 1.0 <= double(in.h);
  const bool outside = x0 + 1.0 <= 0.0 || y0 + 1.0 <= 0.0 || x0 >= double(in.w) || y0 >= double(in.h);
  return !inside && !outside;
}

// The expected image in the build's units (colour of a clear pixel 0); `border`, when given,
// is set for the pixels with a best-quality sample across the source's border.
inline Image Expected(const Settings& s, const Image& in, bool highQuality, float sx = 1.0f, float sy = 1.0f,
                      std::vector<bool>* border = nullptr) {
  Image out(in.w, in.h);
  if (border != nullptr) border->assign(size_t(in.w * in.h), false);
  if (float(in.w) * (1.0f / sx) * float(s.radius) / 200.0f == 0.0f) return in;
  const std::vector<Copy> copies = CopiesOf(s, double(in.w), sx);
  const double layers = double(copies.size()) + (s.includeOriginal ? 1.0 : 0.0);
  const double boost = 1.0 + (layers - 1.0) * s.boost / 100.0;
  for (long y = 0; y < in.h; ++y)
    for (long x = 0; x < in.w; ++x) {
      double alpha = 0.0, colour[3] = {0, 0, 0};
      auto add = [&](const Px& p) {
        const double a = p[0] / kWhite;
        alpha += a;
        for (int k = 0; k < 3; ++k) colour[k] += a * p[size_t(k + 1)];
      };
      if (s.includeOriginal) add(in.at(x, y));
      const float px = float(x) * (1.0f / sx), py = float(y) * (1.0f / sy);
      for (const Copy& c : copies) {
        const float X = (px + c.radius * c.cos) * sx, Y = (py + c.radius * c.sin) * sy;
        add(highQuality ? BoxSample(in, X, Y) : NearestSample(in, X, Y));
        if (border != nullptr && highQuality && CrossesBorder(in, X, Y)) (*border)[size_t(y * in.w + x)] = true;
      }
      if (!(alpha > 0.0)) continue;
      out.at(x, y) = {std::min(alpha / layers * boost, 1.0) * kWhite, colour[0] / alpha, colour[1] / alpha,
                      colour[2] / alpha};
    }
  return out;
}

}  // namespace rizuvtest
