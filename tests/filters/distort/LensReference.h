// The lens's mapping in double precision: inside a disc whose diameter is a percentage of the
// layer's diagonal a pixel shows the point pulled toward the centre by the square of its
// distance ("Convergence" percent of its offset at the rim); outside it is transparent. At
// best quality a pushing lens averages a box growing with the displacement, and the alpha
// falls to 0 over the last three pixels inside the rim.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kLensCenterID = 0x8E000F;
inline constexpr uint32_t kLensSizeID = 0x8E0011;
inline constexpr uint32_t kLensConvergenceID = 0x8E0012;

struct LensSettings {
  double size = 50.0, convergence = 100.0, centerX = 0.5, centerY = 0.5, undistort = 0.0;
  double pixelAspect = 1.0;
};

inline void Apply(BaseKeyFrame& key, const LensSettings& s) {
  SetFloat(key, kLensSizeID, float(s.size));
  SetFloat(key, kLensConvergenceID, float(s.convergence));
  SetFloat(key, kLensCenterID, float(s.centerX));
  SetFloat(key, kLensCenterID + 1, float(s.centerY));
  SetFloat(key, 0x7A0008, float(s.undistort));
}

inline double LensRadius(const LensSettings& s, long w, long h) {
  const double wa = std::trunc(double(w) * s.pixelAspect);
  return std::sqrt(wa * wa + double(h) * double(h)) * s.size / 200.0;
}

inline Mapped LensMap(const LensSettings& s, long w, long h, long px, long py,
                      const std::function<double(long, long)>& weight = nullptr) {
  const double a = s.pixelAspect, r = LensRadius(s, w, h);
  const double cx = s.centerX * double(w) * a, cy = s.centerY * double(h);
  const double xs = double(px) * a, y = double(py);
  const double dx = xs - cx, dy = y - cy, d2 = dx * dx + dy * dy;
  Mapped m;
  m.kind = Mapped::kTransparent;
  m.undecided = std::fabs(d2 - r * r) < 1e-3 * std::max(1.0, r * r);
  if (d2 > r * r || r == 0.0) return m;
  m.kind = Mapped::kSample;
  const double k = s.convergence / 100.0 / (r * r);
  double ox = d2 * k * dx, oy = d2 * k * dy;
  const double wgt = weight ? weight(px, py) : 1.0;
  const double t = s.undistort / 100.0 + (1.0 - s.undistort / 100.0) * (1.0 - wgt);
  ox *= 1.0 - t;
  oy *= 1.0 - t;
  m.x = (xs - ox) / a;
  m.y = y - oy;
  if (k < 0.0) {
    m.hw = std::min(std::fabs(ox) * 4.0 / r + 0.5, 127.0);
    m.hh = std::min(std::fabs(oy) * 4.0 / r + 0.5, 127.0);
  }
  if (d2 > 0.0) {
    const double e = r - 3.0 * (dx * dx / a + dy * dy) / d2;
    if (d2 > e * e) m.alphaFactor = (r * r - d2) / (r * r - e * e);
    // Where the softening starts the renderer's rounding may put the pixel either side.
    if (std::fabs(d2 - e * e) < 1e-3 * r * r) m.undecided = true;
  }
  return m;
}

}  // namespace distorttest
