// The slant's mapping in double precision: a source point e rows above the floor line shows
// e x height rows above it, moved right by slant x W x e / H; the undistort fraction (raised
// by the chooser's weight) moves the point back toward the pixel's own position, and shrinks
// the best-quality box, 1 / |height| rows by 2 |slant| / |height| + 1 columns, toward one pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kSlantID = 0x8E0029;
inline constexpr uint32_t kSlantFloorID = 0x8E002A;
inline constexpr uint32_t kSlantHeightID = 0x8E002C;
inline constexpr uint32_t kSlantMatteColorID = 0x8E002D;
inline constexpr uint32_t kSlantUndistortID = 0x7A0008;

struct SlantSettings {
  double slant = 0.0, floorX = 0.5, floorY = 1.0, height = 1.0, undistort = 0.0;
};

inline void Apply(BaseKeyFrame& key, const SlantSettings& s) {
  SetFloat(key, kSlantID, float(s.slant));
  SetFloat(key, kSlantFloorID, float(s.floorX));
  SetFloat(key, kSlantFloorID + 1, float(s.floorY));
  SetFloat(key, kSlantHeightID, float(s.height));
  SetFloat(key, kSlantUndistortID, float(s.undistort));
}

inline Mapped SlantMap(const SlantSettings& s, long w, long h, long px, long py,
                       const std::function<double(long, long)>& weight = nullptr) {
  if (s.height == 0.0) return {.kind = Mapped::kTransparent};
  double t = s.undistort / 100.0;
  if (weight) {
    const double wt = weight(px, py);
    t = wt == 0.0 ? 1.0 : t + (1.0 - t) * (1.0 - wt);
  }
  const double x = double(px), y = double(py), W = double(w), H = double(h);
  const double floorY = H * s.floorY, dy = y - floorY;
  const double sx0 = x + W * s.slant / (H * s.height) * dy, sy0 = floorY + dy / s.height;
  Mapped m{.kind = Mapped::kSample};
  m.x = sx0 + (x - sx0) * t;
  m.y = sy0 + (y - sy0) * t;
  m.exact = t == 1.0;
  const double a = std::min(1.0 / std::fabs(s.height), 100.0);
  const double b = std::fabs(s.slant) * 2.0 * a + 1.0;
  auto blended = [t](double half) { return t >= 1.0 ? 0.5 : t <= 0.0 ? half : 0.5 + (half - 0.5) * (1.0 - t); };
  m.hw = blended(b > 100.0 ? 50.0 : b / 2.0);
  m.hh = blended(a / 2.0);
  return m;
}

// The axes on which the single-precision mapping lands on whole pixels exactly as the double
// one does: columns without a slant, rows at height 1 over a floor on a whole row.
struct ExactAxes {
  bool x, y;
};

inline ExactAxes SlantExactAxes(const SlantSettings& s, long h) {
  const double floorRow = double(h) * s.floorY;
  return {s.slant == 0.0, s.height == 1.0 && floorRow == std::floor(floorRow)};
}

}  // namespace distorttest
