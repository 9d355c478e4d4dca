// A brute-force model of the lens star for its tests: the cone's share beyond an edge by
// integrating over circles around its centre, the star search with the parabola vertex, and
// every ray of every star walked row by row and column by column over the whole frame in the
// documented order, weights and colours in double. Positions, crossings and the reach test
// are taken in single precision as the effect defines them; the integer builds' rounding of
// every drawn pixel is modelled.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "filters/blur/MultiPassReference.h"

namespace lensstartest {

using multipasstest::Px;

// The share of the cone 1 - r (radius 1) beyond the line x = t: the integral over circles of
// radius r of the arc beyond the line.
inline double ConeShareBeyond(double t) {
  // Midpoint rule: 20000 rings sampled at their middle radius, so r is never 0 and t / r below is
  // always defined.
  constexpr int kSteps = 20000;
  double sum = 0.0;
  for (int i = 0; i < kSteps; ++i) {
    const double r = (i + 0.5) / kSteps;
    double arc = 0.0;
    // A line left of the whole circle leaves all of it beyond, a line right of it nothing. At t =
    // 0 every circle gives 2 acos(0) = pi, half its arc, so the share is one half.
    if (t <= -r) {
      arc = 2.0 * std::numbers::pi;
    } else if (t < r) {
      arc = 2.0 * std::acos(t / r);
    }
    sum += (1.0 - r) * r * arc;
  }
  // pi / 3 is the volume of the cone of radius and height 1, which turns the sum into a share from
  // 1 at t = -1 down to 0 at t = 1.
  return sum / kSteps / (std::numbers::pi / 3.0);
}

inline const std::array<double, 256>& ModelTable() {
  // Integrated once, on the first call. Entry i stands for t = i / 127.5 - 1, so entry 0 is t = -1
  // and entry 255 is t = 1.
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) t[size_t(i)] = ConeShareBeyond(i / 127.5 - 1.0);
    return t;
  }();
  return table;
}

// The table read as the effect reads it: the position in single precision, the blend in double.
inline double ModelCone(float t) {
  // Written as a negation so that NaN also gives 0.
  if (!(t < 1.0f)) return 0.0;
  if (t <= -1.0f) return 1.0;
  const float u = (t + 1.0f) * 127.5f;
  // Just below t = 1 the sum t + 1 can round to 2, making u 255; the cap keeps n + 1 inside the
  // table and f = 1 then reads the last entry.
  const int n = std::min(int(u), 254);
  const double f = double(u - float(n));
  return (1 - f) * ModelTable()[size_t(n)] + f * ModelTable()[size_t(n) + 1];
}

// Percentages and degrees as the parameters take them, colours in 0..1. sx and sy are the
// horizontal and vertical render scales.
struct Settings {
  double match[3] = {1, 1, 1};
  double tolerance = 10;
  bool hardMatch = true;
  double length = 30, angle = 30, brightness = 100;
  double starColour[3] = {0, 179 / 255.0, 212 / 255.0};
  double colorize = 0, rainbow = 0, loops = 1, phase = 0, addOriginal = 100;
  bool highQuality = true;
  double sx = 1, sy = 1;
};

struct ModelStar {
  float x, y;
  double strength;
  Px colour;  // 0..1
};

// Images in 0..1 units.
struct Model {
  long w, h;
  std::vector<Px> out;
  std::vector<ModelStar> stars;
};

inline double Score(const Settings& s, const Px& p) {
  // The 0.002 keeps the factor finite at tolerance 0. Tolerance 10 gives 1 / (0.102 * 3) = 3.268.
  const double factor = double(float(1.0 / ((s.tolerance / 100.0 + 0.002) * 3.0)));
  // Colours are weighted by alpha, p[0], before the comparison. An opaque 0.95 grey against white
  // scores 1 - 0.15 * 3.268 = 0.51.
  return 1.0 - (std::fabs(p[0] * p[1] - s.match[0]) + std::fabs(p[0] * p[2] - s.match[1]) +
                std::fabs(p[0] * p[3] - s.match[2])) * factor;
}

// One colour channel over a hue turn: up to 1/6, full to 1/2, down to 2/3, then zero. The drawing
// step shifts it by a third each way for red and blue.
inline double Ramp(double p) {
  if (p < 1.0 / 6) return 6 * p;
  if (p < 0.5) return 1;
  if (p < 2.0 / 3) return 4 - 6 * p;
  return 0;
}

// `in` holds 0..1 pixels of a w x h source; `capacity` stars at most.
inline Model Run(const Settings& s, const std::vector<Px>& in, long w, long h, long capacity = 349920) {
  // The output starts as a copy, and the search reads only `in`, so scaling alpha during the scan
  // cannot change a neighbour's score.
  Model m{w, h, in, {}};
  const double white = multipasstest::kWhite;
  auto quantise = [white](double v) {
    if (!multipasstest::kInteger) return v;
    return std::clamp(std::round(v * white), 0.0, white) / white;
  };
  const long k = std::lround(s.addOriginal / 100 * 1024);
  // Reflects without repeating the edge pixel: -1 reads 1 and n reads n - 2. In a one-pixel
  // dimension everything falls back to 0.
  auto mirror = [](long i, long n) {
    long r = i < 0 ? -i : i;
    if (r >= n) r = 2 * (n - 1) - r;
    return r < 0 || r >= n ? 0 : r;
  };
  auto at = [&](long x, long y) { return in[size_t(mirror(y, h) * w + mirror(x, w))]; };
  auto neighbour = [&](long x, long y) { return std::max(Score(s, at(x, y)), 0.0); };
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      Px& o = m.out[size_t(y * w + x)];
      o[0] = multipasstest::kInteger ? std::floor(o[0] * white * double(k) / 1024) / white : o[0] * double(k) / 1024;
      const Px p = at(x, y);
      if (!(p[0] > 10.0 / 255 + 1e-9)) continue;
      const double sc = Score(s, p);
      if (!(sc > 0)) continue;
      double dx = 0, dy = 0;
      if (s.hardMatch) {
        const double eps = 1.1920929e-7;
        bool keep = true;
        // These neighbours must be beaten strictly, while the three below may tie. Of two equal
        // pixels side by side the left one therefore stays and the right one is dropped.
        for (auto [nx, ny] : {std::pair{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {-1, 1}})
          keep = keep && sc > neighbour(x + nx, y + ny) + eps;
        for (auto [nx, ny] : {std::pair{1, 0}, {0, 1}, {1, 1}}) keep = keep && !(neighbour(x + nx, y + ny) > sc + eps);
        if (!keep) continue;
        // Offset of the peak of the parabola through three scores, 0 where it does not open
        // downward. Scores 0, 1, 1 give d = -1 and an offset of 0.5.
        auto vertex = [](double l, double c, double r) {
          const double d = l - 2 * c + r;
          return d < 0 ? std::clamp(0.5 * (l - r) / d, -0.5, 0.5) : 0.0;
        };
        dx = vertex(neighbour(x - 1, y), sc, neighbour(x + 1, y));
        dy = vertex(neighbour(x, y - 1), sc, neighbour(x, y + 1));
      }
      // Stars past the capacity are dropped in raster order, but the scan goes on because every
      // pixel still needs its alpha scaled.
      if (long(m.stars.size()) < capacity) m.stars.push_back({float(double(x) + dx), float(double(y) + dy), sc, p});
    }

  const float length = float(s.length / 100 * 0.5 * std::max(double(w) / s.sx, double(h) / s.sy));
  // Zero, negative and NaN lengths all end here, leaving the scaled source and the star list.
  if (!(length > 0)) return m;
  const double hueRate = s.loops / (0.0001 + double(length));
  const float theta = float((90 - s.angle) * std::numbers::pi / 180);
  const float eps = 1.1920929e-7f;
  auto draw = [&](const ModelStar& star, long x, long y, double d, float halfWidth, double along) {
    double v = (double(length) - along) / double(length) * s.brightness / 100 * star.strength;
    // Clamped after brightness, so at 300 a star of strength 1 stays at full value over the first
    // two thirds of its ray.
    v = std::clamp(v, 0.0, 1.0);
    // In high quality the weight is the cone's share between the ray's two edges, to the power
    // 0.3; a share of 0.1 weighs about 0.5. The floor at 0 keeps a negative difference out of the
    // power.
    double w8 = 1;
    if (s.highQuality)
      w8 = std::pow(std::max(ModelCone(float(d) - halfWidth) - ModelCone(float(d) + halfWidth), 0.0), 0.3);
    const double a = std::min(v * w8, 1.0);
    const double u = along * hueRate + s.phase / -360;
    // Taking off the floor wraps negative hues too: phase 90 at the star gives -0.25, read as
    // 0.75.
    const double f = u - std::floor(u);
    const double bow[3] = {Ramp(f + 1.0 / 3 > 1 ? f + 1.0 / 3 - 1 : f + 1.0 / 3), Ramp(f),
                           Ramp(f - 1.0 / 3 < 0 ? f - 1.0 / 3 + 1 : f - 1.0 / 3)};
    Px& o = m.out[size_t(y * w + x)];
    const double ad = o[0];
    for (int c = 0; c < 3; ++c) {
      const double base = (1 - s.colorize / 100) * star.colour[size_t(c) + 1] + s.colorize / 100 * s.starColour[c];
      const double ray = s.rainbow / 100 * bow[c] + (1 - s.rainbow / 100) * base;
      double& ch = o[size_t(c) + 1];
      // Over an opaque pixel this is a plain mix; otherwise the colours are weighted by alpha and
      // divided by the new alpha, so a fully clear pixel takes the ray's colour whole.
      ch = ad >= 1 ? ch * (1 - a) + ray * a : (ch * ad * (1 - a) + ray * a) / (a + ad * (1 - a));
      // Rounded after every ray, since the next ray blends over the stored value.
      ch = quantise(ch);
    }
    if (ad < 1) o[0] = quantise(a + ad * (1 - a));
  };
  // Truncates toward zero instead of flooring, so -1.4 lands in pixel 0 and -1.6 in pixel -1.
  auto index = [](float p) { return long(std::trunc(double(p) + 0.5)); };
  const float sx = float(s.sx), sy = float(s.sy);
  struct Dir {
    float sn, cs;
    bool steep;
  } dirs[2];
  for (int k2 = 0; k2 < 2; ++k2) {
    const float phi = theta + (k2 == 1 ? float(std::numbers::pi / 2) : 0.0f);
    dirs[k2] = {std::sin(phi), std::cos(phi), false};
    // Each arm is walked along the axis where it advances faster, so its crossing moves at most
    // one pixel per line. Equality counts as flat.
    dirs[k2].steep = std::fabs(dirs[k2].sn * sy) > std::fabs(dirs[k2].cs * sx);
  }
  auto cross = [&](const ModelStar& star, float m0, float offset, float scale, float trig, long line, long lo,
                   long hi, double across, float halfWidth, bool rows) {
    const long c = index(m0);
    const long reach = s.highQuality ? 1 : 0;
    // In high quality a crossing one pixel outside the frame still touches the edge pixel.
    if (c + reach < lo || c - reach > hi) return;
    // Distance from the star along the ray, equal on both sides of it: three rows away at sine
    // 0.866 and scale 1 is about 3.46.
    const float along = std::fabs(offset / scale / (trig + eps));
    if (along > length) return;
    const long cells[3] = {c, c + 1, c - 1};
    // The distances across the ray in single precision, as the cone is read at them.
    const float q = float(across);
    // `across` turns distances within the line into distances perpendicular to the ray. It can be
    // negative, which leaves the weight unchanged because the cone is symmetric.
    const double ds[3] = {(m0 - float(c)) * q, (float(c + 1) - m0) * q, (m0 - float(c - 1)) * q};
    for (int i = 0; i < (s.highQuality ? 3 : 1); ++i) {
      if (cells[i] < lo || cells[i] > hi) continue;
      if (rows) draw(star, cells[i], line, ds[i], halfWidth, double(along));
      else draw(star, line, cells[i], ds[i], halfWidth, double(along));
    }
  };
  // Rays blend over earlier ones, so this order is part of the result: steep arms by row first,
  // then flat arms by column, stars in list order within each arm.
  for (long row = 0; row < h; ++row)
    for (const Dir& d : dirs) {
      if (!d.steep) continue;
      const double ex = double(d.cs) * sx, ey = double(d.sn) * sy;
      float slope = float(ex / ey);
      // The cosine of a right angle is not quite 0 in single precision; snapping keeps a vertical
      // arm on its star's column.
      if (std::fabs(slope) <= eps) slope = 0;
      const double across = ey / std::hypot(ex, ey);
      const float half = float(0.5 * std::hypot(double(d.sn) / sx, double(d.cs) / sy));
      for (const ModelStar& star : m.stars) {
        // Positive above the star: with a slope of 0.577 the crossing one row up lies 0.577 pixels
        // to the right.
        const float offset = star.y - float(row);
        cross(star, star.x + offset * slope, offset, sy, d.sn, row, 0, w - 1, across, half, true);
      }
    }
  // The same walk with the axes swapped: the line is a column, and the crossing and its limits are
  // rows.
  for (long column = 0; column < w; ++column)
    for (const Dir& d : dirs) {
      if (d.steep) continue;
      const double cx = double(d.cs) / sx, cy = double(d.sn) / sy;
      float slope = float(cy / cx);
      if (std::fabs(slope) <= eps) slope = 0;
      const double across = cx / std::hypot(cx, cy);
      const float half = float(0.5 * std::hypot(double(d.sn) * sx, double(d.cs) * sy));
      for (const ModelStar& star : m.stars) {
        const float offset = star.x - float(column);
        cross(star, star.y + offset * slope, offset, sx, d.cs, column, 0, h - 1, across, half, false);
      }
    }
  return m;
}

}  // namespace lensstartest
