// A double-precision model of the Vova Ziza renderer for its tests: the spot weight of a circle
// from its centre and radius, the box or tent average of each pass read neighbour by neighbour
// (edges repeat the nearest pixel), the interpolation between whole radii the lookup defines,
// the kept-alpha finish and the matte, each pass's result held at the build's depth.
#pragma once

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "filters/blur/MultiPassReference.h"

namespace spotblurtest {

using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
// alpha, red, green, blue on the 0 .. 1 scale, straight colour.
using multipasstest::Px;

// A pixel of s, edges repeating the nearest pixel.
inline const Px& Clamped(const Image& s, long x, long y) {
  return s.at(std::clamp(x, 0L, s.w - 1), std::clamp(y, 0L, s.h - 1));
}

inline Image FromWorld(const PixWorld& world) {
  Image image(world.GetWidth(), world.Height());
  for (long y = 0; y < image.h; ++y)
    for (long x = 0; x < image.w; ++x) {
      const Pix& q = world.Line(int(y)).pixels[x];
      image.at(x, y) = {double(q.alpha) / kWhite, double(q.red) / kWhite, double(q.green) / kWhite,
                        double(q.blue) / kWhite};
    }
  return image;
}

// The circle spot: centre, radius, border width and position, all in pixels.
struct Circle {
  double cx, cy, radius, border;
  int position;  // 0 Inside, 1 Centered, 2 Outside
  double Weight(double x, double y) const {
    const double d = std::hypot(x - cx, y - cy) - radius;
    const double lo = position == 0 ? -border : position == 2 ? 0.0 : -border / 2;
    const double hi = lo + border;
    return d < lo ? 1.0 : d > hi ? 0.0 : std::fabs(d - hi) / border;
  }
};

// A pixel of s, outside transparent or (repeat) the nearest pixel.
inline Px Outside(const Image& s, long x, long y, bool transparent) {
  if (transparent && (x < 0 || y < 0 || x >= s.w || y >= s.h)) return Px{};
  return Clamped(s, x, y);
}

// The premultiplied average over a box of half-widths (a, b) or a tent of half-widths
// (a + 1, b + 1); outside the image transparent or the nearest pixel.
inline Px Average(const Image& s, long x, long y, long a, long b, bool tent, bool transparent = false) {
  Px sum{};
  double total = 0;
  const long reachX = a, reachY = b;
  for (long dy = -reachY; dy <= reachY; ++dy)
    for (long dx = -reachX; dx <= reachX; ++dx) {
      const double k = tent ? double(a + 1 - std::labs(dx)) * double(b + 1 - std::labs(dy)) : 1.0;
      const Px q = Outside(s, x + dx, y + dy, transparent);
      sum[0] += k * q[0];
      for (int c = 1; c < 4; ++c) sum[c] += k * q[0] * q[c];
      total += k;
    }
  for (double& v : sum) v /= total;
  return sum;
}

// The lookup at fractional radii: one step from (a, b) towards (a + 1, b + 1) by the mean of
// the two fractions; a box's whole radii stop at `most`. Straight colour, averaged alpha.
inline Px Lookup(const Image& s, long x, long y, double rx, double ry, bool tent, long mostX, long mostY,
                 bool transparent = false) {
  const long a = long(rx), b = long(ry);
  const double t = ((rx - double(a)) + (ry - double(b))) * 0.5;
  const long a1 = tent ? a + 1 : std::min(a + 1, mostX), b1 = tent ? b + 1 : std::min(b + 1, mostY);
  const Px p0 = Average(s, x, y, a, b, tent, transparent), p1 = Average(s, x, y, a1, b1, tent, transparent);
  Px m;
  for (int c = 0; c < 4; ++c) m[c] = p0[c] + t * (p1[c] - p0[c]);
  if (!(m[0] > 0)) return Px{};
  return Px{m[0], m[1] / m[0], m[2] / m[0], m[3] / m[0]};
}

inline double Level(double v) { return std::clamp(std::floor(v * kWhite + 0.5), 0.0, 65535.0); }

// The kept-alpha finish in the build's arithmetic; returns values on the 0 .. 1 scale.
inline Px KeepAlpha(const Px& blurred, double sourceAlpha) {
  if constexpr (!kInteger) {
    if (!(sourceAlpha >= double(FLT_MIN))) return Px{};
    Px out{sourceAlpha, 0, 0, 0};
    for (int c = 1; c < 4; ++c) out[c] = std::clamp(blurred[c] * blurred[0], 0.0, sourceAlpha) / sourceAlpha;
    return out;
  } else {
    const long s = long(std::lround(sourceAlpha * kWhite));
    if (s == 0) return Px{};
    const long a = long(Level(blurred[0]));
    Px out{double(s) / kWhite, 0, 0, 0};
    for (int c = 1; c < 4; ++c) {
      const long v = long(Level(blurred[c]));
      long q;
      if (kBuildWhiteLevel == 255) {
        const long x = v * a + 128;
        const long p = std::min((x + (x >> 8)) >> 8, s);
        q = s == 1 ? (255 * p) & 0xFF : (255 * p) / s;
      } else {
        const long p = std::min((v * a) >> 15, s);
        q = long((uint64_t(p) * ((uint64_t(1) << 31) / uint64_t(s))) >> 16);
      }
      out[c] = double(q) / kWhite;
    }
    return out;
  }
}

inline Px AtDepth(const Px& v) {
  if constexpr (!kInteger) return v;
  return Px{Level(v[0]) / kWhite, Level(v[1]) / kWhite, Level(v[2]) / kWhite, Level(v[3]) / kWhite};
}

struct Settings {
  Circle circle;
  double radius;  // the full radius r
  bool inverse = false, blurAlpha = false;
  int matte = 0;  // 0 none, 1 matte, 2 key
};

// One pass at `scale` of the radius; `writeMatte` on the last.
inline Image Pass(const Image& s, const Settings& k, double scale, bool tent, bool writeMatte) {
  Image out(s.w, s.h);
  const double maxRadius = k.radius * scale;
  const long most = long(std::ceil(maxRadius));
  for (long y = 0; y < s.h; ++y)
    for (long x = 0; x < s.w; ++x) {
      double D = k.radius * k.circle.Weight(double(x), double(y));
      if (k.inverse) D = k.radius - D;
      Px o = s.at(x, y);
      if (D > 0.001) {
        const double r = std::min(D * scale, maxRadius);
        const Px b = Lookup(s, x, y, r, r, tent, most, most);
        o = k.blurAlpha ? AtDepth(b) : KeepAlpha(b, s.at(x, y)[0]);
      }
      if (writeMatte && k.matte != 0) {
        const double m = D / k.radius;
        const double a = o[0] * (k.matte == 1 ? m : 1.0 - m);
        o[0] = kInteger ? std::clamp(std::floor(a * kWhite + 0.5), 0.0, kWhite) / kWhite : std::clamp(a, 0.0, 1.0);
      }
      out.at(x, y) = o;
    }
  return out;
}

}  // namespace spotblurtest
