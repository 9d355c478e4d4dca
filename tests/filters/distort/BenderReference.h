// The bender's mapping in double precision: an output pixel projected onto A->B at t (0 at
// A, 1 at B) either stays the source pixel or samples the source moved perpendicular to the
// line by shape(t) x amplitude, through a box that widens with the bend where the shape turns.
#pragma once

#include <cmath>
#include <functional>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kBenderPointAID = 0x890001;
inline constexpr uint32_t kBenderPointBID = 0x890003;
inline constexpr uint32_t kBenderBendID = 0x890005;
inline constexpr uint32_t kBenderStyleID = 0x890006;
inline constexpr uint32_t kBenderAbsoluteID = 0x890007;
inline constexpr int kBenderStyles = 10;

struct BenderSettings {
  double ax = 0.5, ay = 0.75, bx = 0.5, by = 0.25, bend = 0.0;
  int style = 0;
  bool absolute = false;
};

inline void Apply(BaseKeyFrame& key, const BenderSettings& s) {
  SetFloat(key, kBenderPointAID, float(s.ax));
  SetFloat(key, kBenderPointAID + 1, float(s.ay));
  SetFloat(key, kBenderPointBID, float(s.bx));
  SetFloat(key, kBenderPointBID + 1, float(s.by));
  SetFloat(key, kBenderBendID, float(s.bend));
  SetInt(key, kBenderStyleID, s.style);
  SetInt(key, kBenderAbsoluteID, s.absolute ? 1 : 0);
}

// The shape of `style` at t: whether the pixel moves, the move in amplitudes, and the box
// factor (grown with t by the caller for "Oscillator", whose factor is 3t|cos 2 pi t|).
struct BenderShapeAt {
  bool displaced = false;
  double f = 0.0, g = 0.0;
};

inline BenderShapeAt BenderShape(int style, double t) {
  const double pi = 3.14159265358979323846;
  const double m = t <= 0.5 ? 2.0 * t : 2.0 - 2.0 * t;
  auto nearer = [](double f) { return 2.0 * std::min(f, 1.0 - f); };
  const bool inside = t > 0.0 && t < 1.0;
  switch (style) {
    case 0: return {t >= 0.0, t * t, t};
    case 1: {
      const double f = m * m * (3.0 - 2.0 * m);
      return {inside, f, nearer(f)};
    }
    case 2: return {inside, m, 1.0};
    case 3: {
      const double f = t < 1.0 ? t * t * (3.0 - 2.0 * t) : 1.0;
      return {t > 0.0, f, nearer(f)};
    }
    case 4: return {t > 0.0, std::min(t, 1.0), 0.0};
    case 5: return {inside, m * m, 2.0 * m * m};
    case 6: return {inside, std::sin(pi * t), 1.5 * std::fabs(std::cos(pi * t))};
    case 7: return {inside, std::sin(2.0 * pi * t), 1.5 * std::fabs(std::cos(2.0 * pi * t))};
    case 8: return {inside, t < 0.25 ? 4.0 * t : t < 0.75 ? 2.0 - 4.0 * t : 4.0 * t - 4.0, 1.5};
    case 9: return {t > 0.0, t * std::sin(2.0 * pi * t), 3.0 * t * std::fabs(std::cos(2.0 * pi * t))};
    default: return {};
  }
}

// Destination pixels to layer units on each axis (2 at half resolution, or across a pixel
// aspect of 2).
struct BenderView {
  double toLayerX = 1.0, toLayerY = 1.0;
};

// Where pixel (px, py) of a w x h destination comes from. At normal quality the point is the
// one whose pixel is taken (the sample's position + 0.5, truncated); at best quality the box
// centre less 0.5, as the area average takes it. `weight` is the chooser's.
inline Mapped BenderMap(const BenderSettings& s, long w, long h, const BenderView& view, bool highQuality, long px,
                        long py, const std::function<double(long, long)>& weight = nullptr) {
  const double lx = view.toLayerX, ly = view.toLayerY;
  const double ax = double(w) * s.ax * lx, ay = double(h) * s.ay * ly;
  const double bx = double(w) * s.bx * lx, by = double(h) * s.by * ly;
  const double d = std::hypot(bx - ax, by - ay), b = s.bend * 0.005;
  if (d < 0.001 || std::fabs(b) < 0.001 || s.style < 0 || s.style >= kBenderStyles) return {};
  const double ux = (bx - ax) / d, uy = (by - ay) / d;
  const double e = 0.5 * std::hypot(double(w) * lx, double(h) * ly);
  const double amplitude = s.absolute ? b * e : b * d;
  const double k = s.absolute ? 1.41 * e / d : 1.41;
  const double spreadX = std::fabs(b * uy) * k, spreadY = std::fabs(b * ux) * k;

  const double u = double(px) * lx, v = double(py) * ly;
  double t = ((u - ax) * ux + (v - ay) * uy) / d;
  Mapped m;
  // The float projection may fall on either side of the ends of a shape's range.
  m.undecided = std::fabs(t) < 1e-4 || std::fabs(t - 1.0) < 1e-4;
  if (weight) {
    const double wt = weight(px, py);
    if (wt == 0.0) {
      if (s.style != 0) return m;
      t = 0.0;
    } else {
      t *= wt;
    }
  }
  const BenderShapeAt shape = BenderShape(s.style, t);
  if (!shape.displaced) return m;
  const double su = u + shape.f * uy * amplitude, sv = v - shape.f * ux * amplitude;
  m.kind = Mapped::kSample;
  const double offset = highQuality ? 0.0 : 0.5;
  m.x = su / lx + offset;
  m.y = sv / ly + offset;
  m.hw = (shape.g * spreadX + 0.5) / lx;
  m.hh = (shape.g * spreadY + 0.5) / ly;
  return m;
}

}  // namespace distorttest
