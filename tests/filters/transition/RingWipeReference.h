// The ring wipes' pixels worked out directly in double: where a pixel of the target comes
// from (the layer's own pixel, nothing, or a sample of the layer with its box and fade).
#pragma once

#include <algorithm>
#include <cmath>

namespace ringwipetest {

// Percentages and fractions describing one wipe. MakeRing turns them into constants for a whole
// layer, and Locate then uses both for each pixel, so the two calls must get the same Settings.
// fraction, cx and cy run from 0 to 1, while radius, stretch, fold, undistort and shape are in
// percent.
struct Settings {
  bool rectangular = false;
  int animation = 2;  // "Manual|Auto|Pct. Done"
  double fraction = 0.5;
  bool reverse = false;
  double cx = 0.5, cy = 0.5;
  double radius = 35, stretch = 100, fold = 100, undistort = 0;
  // Rectangular only.
  double shape = 0, rotate = 0, width = 30, softness = 3;
  double aspect = 1;
};

enum Kind { kOwn, kNothing, kSample };

struct Where {
  Kind kind = kOwn;
  double X = 0, Y = 0, across = 0, down = 0, fade = 1;
  double t = 0, inner = 0, outer = 0;
};

// Radii and boundaries are kept as squared distances, apart from R, so Locate needs no square
// root. Locate does not read copy or cleared; a caller has to test them itself.
struct Ring {
  double cx, cy, xs = 1, xu = 1, ys = 1, yu = 1;
  bool xStretch = false, yStretch = false;
  double R, R2, inner, outer, fadeBoundary, fadeReciprocal, ringReciprocal;
  bool copy = false, cleared = false;
};

inline Ring MakeRing(const Settings& s, int W, int H) {
  Ring g{};
  const double a = s.aspect;
  double p = s.fraction;
  g.cx = W * s.cx * a;
  g.cy = H * s.cy;
  const double st = s.stretch / 100;
  if (st > 1.001) {
    g.xStretch = true;
    g.xs = 1 / st;
    g.xu = st;
  } else if (st < 0.999) {
    g.yStretch = true;
    g.ys = st;
    g.yu = 1 / st;
  }
  const int animation = s.rectangular ? 0 : s.animation;
  // Tested before reverse flips p, so copy and cleared refer to the fraction as set.
  if (animation != 0 && p == 0) g.copy = true;
  if (animation != 0 && p == 1) g.cleared = true;
  if (s.reverse) p = 1 - p;
  double radius = s.radius, fold = s.fold, B = 0;
  if (s.rectangular) {
    if (s.reverse) {
      fold = s.softness + 100;
    } else {
      radius = 1.3 * s.radius;
      fold = (101 - s.softness) * 1.35;
    }
    B = (s.width * -0.99 + 100) / 100;
  }
  if (animation != 0) {
    double far = 0;
    // The farthest corner sets the full radius, so the ring has reached every corner at p = 1. A
    // centred 64 x 48 layer with square pixels gives 40, and half way R is 20.
    for (double x : {0.0, W * a})
      for (double y : {0.0, double(H)}) far = std::max(far, std::hypot(x - g.cx, y - g.cy));
    g.R = p * far;
  } else {
    g.R = W * radius / 100 * a;
  }
  g.R2 = g.R * g.R;
  const double f = fold / 100 * 0.707107;
  g.outer = g.R2 * (f + 1);
  g.inner = g.R2;
  if (s.rectangular) {
    if (s.reverse) {
      g.inner = B * g.R2;
    } else {
      g.outer /= B;
    }
  }
  if (s.reverse) {
    const double c = g.R - 1.5;
    // The sign is put back after squaring, so an R below 1.5 gives a negative boundary instead of
    // one that grows again.
    g.fadeBoundary = c * c * 1.707107 * (c < 0 ? -1 : 1);
    g.fadeReciprocal = 1 / (g.outer - g.fadeBoundary);
  } else if (s.rectangular) {
    g.fadeBoundary = g.R2;
    g.inner = std::pow(std::sqrt(f * g.R2) + 1.5, 2);
    g.fadeReciprocal = 1 / (g.R2 - g.inner);
  } else {
    g.fadeBoundary = std::pow(g.R + 1.5, 2);
    g.fadeReciprocal = 1 / (g.fadeBoundary - g.R2);
  }
  // Must come after the branches above, which may replace inner and outer.
  g.ringReciprocal = 1 / (g.outer - g.inner);
  return g;
}

inline Where Locate(const Settings& s, const Ring& g, int x, int y) {
  Where w;
  double m = x * s.aspect - g.cx, o = y - g.cy;
  if (g.xStretch) {
    m *= g.xs;
  } else if (g.yStretch) {
    o *= g.ys;
  }
  if (!s.rectangular) {
    w.t = m * m + o * o;
  } else {
    const double r = s.rotate * M_PI / 180;
    const double mr = m * std::cos(r) + o * std::sin(r), orr = o * std::cos(r) - m * std::sin(r);
    const double q = std::max(mr * mr, orr * orr);
    // shape blends from a square at 0 to a circle at 100: offsets 3 and 4 give 32 at 0, 28.5 at 50
    // and 25 at 100.
    w.t = 2 * q + s.shape / 100 * (mr * mr + orr * orr - 2 * q);
  }
  w.inner = g.inner;
  w.outer = g.outer;
  double weight;
  const double e = (w.t - g.inner) * g.ringReciprocal;
  if (!s.reverse) {
    if (w.t >= g.outer) return w;
    if (w.t <= g.inner) {
      w.kind = kNothing;
      return w;
    }
    // Runs from 0 at the inner edge, where the centre is sampled, to 1 at the outer edge, where
    // the pixel samples itself; e = 0.5 gives 0.75.
    weight = 1 - (1 - e) * (1 - e);
  } else {
    if (w.t <= g.inner) return w;
    if (w.t >= g.outer) {
      w.kind = kNothing;
      return w;
    }
    weight = 1 - e * e;
  }
  w.kind = kSample;
  // m is already scaled by xs, so the centre is scaled too before xu undoes both; weight 1 then
  // gives back x.
  w.X = (weight * m + g.cx * g.xs) * g.xu / s.aspect;
  w.Y = (g.cy * g.ys + weight * o) * g.yu;
  const double u = s.undistort / 100;
  w.X += u * (x - w.X);
  w.Y += u * (y - w.Y);
  w.across = std::min(std::fabs(m * (1 - weight)) * 0.04 + 0.5, 32.0);
  w.down = std::min(std::fabs(o * (1 - weight)) * 0.04 + 0.5, 32.0);
  if (s.reverse) {
    if (w.t > g.fadeBoundary) w.fade = (g.outer - w.t) * g.fadeReciprocal;
  } else if (w.t < g.fadeBoundary) {
    w.fade = 1 - (g.fadeBoundary - w.t) * g.fadeReciprocal;
  }
  return w;
}

}  // namespace ringwipetest
