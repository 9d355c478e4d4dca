// Light Wipe's pixels worked out directly in double precision from the layer's pixels, for
// the renderer's tests: the shape's distance, the edge sample on the ray from the centre, the
// light and the two blends, at full resolution and square pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

namespace lightwipetest {

struct RGBA {
  double a = 0, r = 0, g = 0, b = 0;
};

struct Settings {
  int shape = 1;            // Doors, Radial, Rectangular
  bool reverse = false;
  int animation = 2;        // Manual, Auto, Pct. Done
  double fraction = 0.5;    // "Percent Done" as the control holds it
  double size = 35;         // "Size", Manual only
  double cx = 0.5, cy = 0.5;
  double orientation = 0;   // degrees
  double intensity = 1;
  bool fromSource = false;
  RGBA colour{1, 1, 1, 1};
  bool highQuality = true;  // bilinear edge samples; nearest otherwise (not Doors at best quality)
};

// What decides a pixel: its distance to the shape and the shape size.
struct Where {
  double d = 0, R = 0;
};

using Picture = std::function<RGBA(int x, int y)>;

inline RGBA Nearest(const Picture& at, int w, int h, double x, double y) {
  const double hx = std::floor(x + 0.5), vy = std::floor(y + 0.5);
  if (!(hx >= 0 && hx < w && vy >= 0 && vy < h)) return RGBA{};
  return at(int(hx), int(vy));
}

// Bilinear with colour weighted by alpha; neighbours outside count as transparent.
inline RGBA Bilinear(const Picture& at, int w, int h, double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  const double u = x - fx, v = y - fy;
  RGBA sum;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int px = int(fx) + i, py = int(fy) + j;
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      const double weight = (i ? u : 1 - u) * (j ? v : 1 - v);
      const RGBA p = at(px, py);
      sum.a += weight * p.a;
      sum.r += weight * p.a * p.r;
      sum.g += weight * p.a * p.g;
      sum.b += weight * p.a * p.b;
    }
  if (sum.a <= 0) return RGBA{};
  return RGBA{sum.a, sum.r / sum.a, sum.g / sum.a, sum.b / sum.a};
}

inline Where Locate(const Settings& s, int w, int h, int x, int y) {
  const double cx = w * s.cx, cy = h * s.cy;
  const double theta = -s.orientation * M_PI / 180, c = std::cos(theta), sn = std::sin(theta);
  double reach = 0;
  for (const auto& k : {std::pair<double, double>{0, 0}, {double(w), 0}, {0, double(h)}, {double(w), double(h)}}) {
    const double dx = k.first - cx, dy = k.second - cy;
    reach = std::max(reach, s.shape == 0 ? std::fabs(dx * sn + dy * c) : std::hypot(dx, dy));
  }
  const double P = std::max(reach, 1.0);
  const double p = s.fraction;  // the progress: "Percent Done" as a fraction
  Where where;
  where.R = s.animation == 0 ? w * s.size * 0.008 : P * (s.reverse ? 1 - p : p);
  const double X = x - cx, Y = y - cy;
  if (s.shape == 0) where.d = std::fabs(X * sn + Y * c) + 0.001;
  if (s.shape == 1) where.d = std::hypot(X, Y) + 0.001;
  if (s.shape == 2) where.d = std::max(std::max(std::fabs(X * c - Y * sn), std::fabs(X * sn + Y * c)), 0.001);
  return where;
}

inline RGBA Reference(const Settings& s, const Picture& at, int w, int h, int x, int y) {
  const RGBA src = at(x, y);
  const Where where = Locate(s, w, h, x, y);
  const double d = where.d, R = where.R;
  if (d < R - 1.5) return s.reverse ? src : RGBA{0, src.r, src.g, src.b};
  const double cx = w * s.cx, cy = h * s.cy;
  const double k = s.shape == 0 ? std::min(1.0, R / d) : R / d;
  const double ex = k * (x - cx) + cx, ey = k * (y - cy) + cy;
  const RGBA e = s.highQuality ? Bilinear(at, w, h, ex, ey) : Nearest(at, w, h, ex, ey);
  const double L = k * e.a * s.intensity;
  const RGBA light = s.fromSource ? RGBA{1, e.r, e.g, e.b} : s.colour;
  const bool lit = e.a != 0 && L != 0;
  const double l = std::clamp(L, 0.0, 1.0);
  if (!s.reverse) {
    RGBA out = src;
    if (lit && l != 0) {
      if (src.a == 0) {
        out = RGBA{l, light.r, light.g, light.b};
      } else {
        const double a = l + src.a - l * src.a;
        out = RGBA{a, (src.a * src.r + l * light.r) / a, (src.a * src.g + l * light.g) / a,
                   (src.a * src.b + l * light.b) / a};
      }
    }
    if (d < R) out.a *= 1 - (R - d) * (2.0 / 3.0);
    return out;
  }
  RGBA base = src;
  base.a = d < R + 1 ? src.a * std::clamp((R + 1 - d) * (2.0 / 3.0), 0.0, 1.0) : 0;
  if (!lit) return base;
  double J = l;
  if (d < R) J *= 1 - (R - d) * (2.0 / 3.0);
  const double I = base.a;
  if (J == 0) return base;
  if (J == 1 || I == 0) return RGBA{J, light.r, light.g, light.b};
  if (I == 1) return RGBA{1, base.r + J * (light.r - base.r), base.g + J * (light.g - base.g), base.b + J * (light.b - base.b)};
  const double Ip = (1 - J) * I;
  return RGBA{J + Ip, (Ip * base.r + J * light.r) / (J + Ip), (Ip * base.g + J * light.g) / (J + Ip),
              (Ip * base.b + J * light.b) / (J + Ip)};
}

}  // namespace lightwipetest
