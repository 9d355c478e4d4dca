// Where "KRV Tiler" takes each output pixel from, worked out in double precision from the
// tile grid: the tile coordinates from the centre, the place inside the tile (mirrored on odd
// columns or rows, turned on odd checkers), cleared checkers, the undistort blend with its box
// rule and, at best quality, the box kept inside the source. No test framework here: the bench
// maps its reference with it too.
#pragma once

#include <algorithm>
#include <cmath>

#include "DistortMappingReference.h"

namespace distorttest {

struct TilerSettings {
  double scaleX = 1.0, scaleY = 1.0;
  bool lockScale = true;
  double centerX = 0.5, centerY = 0.5;
  double softness = 1.0;
  int flip = 0;          // "Repeat", "Checker Flip H", "Checker Flip V", "Unfold", "Checker 180"
  int transparency = 0;  // "None", "Odd Checkers", "Even Checkers"
  double blend = 0.0, undistort = 0.0;
  double verticalFactor = 100.0, boxLimit = 5.0;  // the two described-only defaults
};

inline void Apply(BaseKeyFrame& key, const TilerSettings& s) {
  SetFloat(key, 0x8E0019, float(s.scaleX));
  SetFloat(key, 0x8E001E, float(s.scaleY));
  SetInt(key, 0x8E000B, s.lockScale ? 1 : 0);
  SetFloat(key, 0x8E001B, float(s.centerX));
  SetFloat(key, 0x8E001C, float(s.centerY));
  SetFloat(key, 0x8E001F, float(s.softness));
  SetInt(key, 0x8E001D, s.flip);
  SetInt(key, 0x8E0021, s.transparency);
  SetFloat(key, 0x840023, float(s.blend));
  SetFloat(key, 0x7A0008, float(s.undistort));
  SetFloat(key, 0x8E001A, float(s.verticalFactor));
  SetFloat(key, 0x8E0020, float(s.boxLimit));
}

// The settings as the renderer holds them: each value rounded to single precision.
inline double Single(double v) { return double(float(v)); }

// The tile's box half-size: the smaller of the limit and half a source pixel per tile pixel,
// then widened by the softness.
inline double TilerBoxHalf(const TilerSettings& s, double scale) {
  const double half = std::min(Single(s.boxLimit), 0.5 / scale);
  return (half - 0.5) * Single(s.softness) + 0.5;
}

// The whole tile index, or 0 (even) for a coordinate not finite or beyond 32 bits.
inline long long TilerIndex(double u) {
  const double f = std::floor(u);
  return std::isfinite(f) && f >= -2147483648.0 && f < 2147483648.0 ? (long long)f : 0;
}

// The place in the tile, 0 to 1, and whether a single-precision coordinate could fall in
// another tile: close to a whole number other than 0, unless `exact` (tiles a power of two
// pixels wide from a whole centre, where single precision finds the same coordinates).
inline double TilerFraction(double u, bool mirrored, bool exact, bool& undecided) {
  const double nearest = std::nearbyint(u);
  if (u != 0.0 && std::fabs(u - nearest) < 1e-4 && !(exact && u == nearest)) undecided = true;
  if (mirrored) {
    const double r = u >= 0.0 ? std::fmod(u, 2.0) : 2.0 - std::fmod(-u, 2.0);
    return r < 1.0 ? r : 2.0 - r;
  }
  return u >= 0.0 ? std::fmod(u, 1.0) : 1.0 - std::fmod(-u, 1.0);
}

// `weight` < 0: no chooser map. At normal quality the point is the one to take the pixel
// under; single precision may put a point close to a pixel edge on either side of it.
inline Mapped TilerMap(const TilerSettings& s, long w, long h, long srcW, long srcH, long x, long y, bool highQuality,
                       double weight = -1.0) {
  Mapped m;
  m.kind = Mapped::kSample;
  const double sx = Single(s.scaleX), sy = s.lockScale ? sx : Single(s.scaleY);
  const double fy = Single(s.verticalFactor) * 0.01;
  const double u = (double(x) - double(w) * Single(s.centerX)) / (sx * double(w));
  const double v = (double(y) - double(h) * Single(s.centerY)) / (sy * double(h) * fy);
  const bool mirrorColumns = s.flip == 1 || s.flip == 3, mirrorRows = s.flip == 2 || s.flip == 3;
  auto exact = [](double tile, double centre) {
    int e = 0;
    return std::frexp(tile, &e) == 0.5 && centre == std::floor(centre);
  };
  const bool exactX = exact(sx * double(w), double(w) * Single(s.centerX));
  const bool exactY = exact(sy * double(h) * fy, double(h) * Single(s.centerY));
  double fu = TilerFraction(u, mirrorColumns, exactX, m.undecided);
  double fv = TilerFraction(v, mirrorRows, exactY, m.undecided);
  if (s.flip == 4 || s.transparency != 0) {
    const bool odd = ((TilerIndex(u) + TilerIndex(v)) & 1) != 0;
    if ((s.transparency == 1 && odd) || (s.transparency == 2 && !odd)) {
      m.kind = Mapped::kTransparent;
      return m;
    }
    if (odd && s.flip == 4) {
      fu = 1.0 - fu;
      fv = 1.0 - fv;
    }
  }
  double px = double(w) * fu, py = double(h) * fv;
  double hx = TilerBoxHalf(s, sx), hy = TilerBoxHalf(s, sy);
  const double p = Single(s.undistort) / 100.0;
  if (weight >= 0.0 || p != 0.0) {
    const double t = weight < 0.0 || weight == 1.0 ? p : p + (1.0 - p) * (1.0 - weight);
    if (weight == 0.0 || t == 1.0) {
      px = double(x);
      py = double(y);
      hx = hy = 0.5;
    } else if (t != 0.0) {
      px += (double(x) - px) * t;
      py += (double(y) - py) * t;
      if (t > 1.0) {
        hx = hy = 0.5;
      } else if (t > 0.0) {
        hx = (hx - 0.5) * (1.0 - t) + 0.5;
        hy = (hy - 0.5) * (1.0 - t) + 0.5;
      }
    }
  }
  if (highQuality) {
    // Written as comparisons so that a position that is not a number takes the far bound.
    auto keep = [](double c, double half, double size) {
      const double kept = c < size - half ? c : size - half;
      return half > kept ? half : kept;
    };
    m.x = keep(px + 0.5, hx, double(srcW)) - 0.5;
    m.y = keep(py + 0.5, hy, double(srcH)) - 0.5;
  } else {
    m.x = px;
    m.y = py;
  }
  m.hw = hx;
  m.hh = hy;
  return m;
}

}  // namespace distorttest
