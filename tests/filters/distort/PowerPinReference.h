// The corner pin's mapping in double precision: four edge lines of the pinned quadrilateral,
// a wrongly turned corner moved beyond its neighbours' line, the centre (centroid or diagonal
// intersection) put at equal distances from opposite lines, and a pixel's source point from
// its distances to them; "Unstretch" as the point of the bilinear patch of the pins. Also the
// homography of the source rectangle onto the pins, solved directly, for the true perspective.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kPinTopLeftID = 0x8E004D;
inline constexpr uint32_t kPinPerspectiveID = 0x8E0055;
inline constexpr uint32_t kPinUnstretchID = 0x8E0056;
inline constexpr uint32_t kPinResizeOutputID = 0x8E0057;

struct PinSettings {
  // Top Left, Top Right, Bottom Left, Bottom Right as fractions of the layer.
  std::array<double, 8> pins{0, 0, 1, 0, 0, 1, 1, 1};
  double perspective = 1.0, undistort = 0.0;
  bool unstretch = false, resizeOutput = false;
  long offsetX = 0, offsetY = 0;
};

inline void Apply(BaseKeyFrame& key, const PinSettings& s) {
  for (uint32_t i = 0; i < 8; ++i) SetFloat(key, kPinTopLeftID + i, float(s.pins[i]));
  SetFloat(key, kPinPerspectiveID, float(s.perspective));
  SetInt(key, kPinUnstretchID, s.unstretch ? 1 : 0);
  SetInt(key, kPinResizeOutputID, s.resizeOutput ? 1 : 0);
  SetFloat(key, 0x7A0008, float(s.undistort));
}

struct Pt {
  double x, y;
};

// A line a x + b y + c = 0 and the sign that makes distances inside negative.
struct RefLine {
  double a = 0, b = 0, c = 0, sign = 1;
  double D(double x, double y) const { return sign * (a * x + b * y + c); }
};

inline RefLine LineThrough(Pt p, Pt q) {
  const double A = q.y - p.y, B = p.x - q.x;
  double l = std::hypot(A, B);
  if (l == 0.0) l = 0.0001;
  RefLine r;
  r.a = A / l;
  r.b = B / l;
  r.c = -(r.a * p.x + r.b * p.y);
  return r;
}

struct PinGeometry {
  RefLine top, right, bottom, left;
  Pt centre{};
  bool centroidForParallelDiagonals = false;
};

inline std::array<Pt, 4> PinPositions(const PinSettings& s, long w, long h) {
  auto at = [&](int i) { return Pt{double(float(s.pins[size_t(2 * i)]) * float(w)), double(float(s.pins[size_t(2 * i + 1)]) * float(h))}; };
  return {at(0), at(1), at(2), at(3)};
}

inline PinGeometry PinMode(const PinSettings& s, long w, long h) {
  auto [tl, tr, bl, br] = PinPositions(s, w, h);
  auto sgn = [](double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
  const int turn[4] = {sgn((tl.x - tr.x) * (tr.y - br.y) - (tl.y - tr.y) * (tr.x - br.x)),
                       sgn((tr.x - br.x) * (br.y - bl.y) - (tr.y - br.y) * (br.x - bl.x)),
                       sgn((br.x - bl.x) * (bl.y - tl.y) - (br.y - bl.y) * (bl.x - tl.x)),
                       sgn((tl.y - tr.y) * (bl.x - tl.x) - (tl.x - tr.x) * (bl.y - tl.y))};
  const int S = turn[0] + turn[1] + turn[2] + turn[3];
  if (S > -3 && S < 3) {
    Pt* corner[4] = {&tr, &br, &bl, &tl};
    const Pt* first[4] = {&tl, &tr, &br, &bl};
    const Pt* second[4] = {&br, &bl, &tl, &tr};
    const int wrong = S >= 1 ? -1 : 1;
    for (int i = 0; i < 4; ++i)
      if (turn[i] == wrong) {
        const double dx = second[i]->x - first[i]->x, dy = second[i]->y - first[i]->y;
        double l = std::hypot(dx, dy);
        if (l == 0.0) l = 0.0001;
        const double nx = dy / l, ny = -dx / l;
        double z = nx * std::trunc(corner[i]->x) + ny * std::trunc(corner[i]->y) - (nx * first[i]->x + ny * first[i]->y);
        z += z < 0 ? -1.0 : 1.0;
        corner[i]->x -= z * nx;
        corner[i]->y -= z * ny;
        break;
      }
  }
  PinGeometry g{LineThrough(tl, tr), LineThrough(tr, br), LineThrough(br, bl), LineThrough(bl, tl)};
  if (S < 1) g.top.sign = g.right.sign = g.bottom.sign = g.left.sign = -1;
  Pt c{(tl.x + tr.x + bl.x + br.x) / 4, (tl.y + tr.y + bl.y + br.y) / 4};
  if (s.perspective > 0) {
    const double den = (bl.y - tr.y) * (br.x - tl.x) - (bl.x - tr.x) * (br.y - tl.y);
    if (den == 0.0) {
      g.centroidForParallelDiagonals = true;
    } else {
      const double k = ((tl.y - tr.y) * (bl.x - tr.x) - (tl.x - tr.x) * (bl.y - tr.y)) / den;
      const double p = double(float(s.perspective));
      c = {(tl.x + k * (br.x - tl.x)) * p + c.x * (1 - p), (tl.y + k * (br.y - tl.y)) * p + c.y * (1 - p)};
    }
  }
  g.centre = {std::trunc(c.x), std::trunc(c.y)};
  auto balance = [&](RefLine& first, RefLine& second) {
    const double r = second.D(g.centre.x, g.centre.y) / first.D(g.centre.x, g.centre.y);
    if (!(r > 0) || !std::isfinite(r)) return;
    RefLine& scaled = r >= 1 ? first : second;
    const double f = r >= 1 ? r : 1 / r;
    scaled.a *= f;
    scaled.b *= f;
    scaled.c *= f;
  };
  balance(g.left, g.right);
  balance(g.top, g.bottom);
  return g;
}

// The mapped point moved toward the pixel's own position; all the way at t = 1.
inline void Blend(Mapped& m, long px, long py, double t) {
  m.exact = t == 1.0;
  m.x = m.exact ? double(px) : m.x + (double(px) - m.x) * t;
  m.y = m.exact ? double(py) : m.y + (double(py) - m.y) * t;
}

// Where destination pixel (px, py) takes its value from. `weight` is the chooser's weight;
// without a map and at "Undistort" 0 (or with "Resize Output" on) there is no blend.
inline Mapped PinMap(const PinSettings& s, long w, long h, long px, long py, bool withMap = false,
                     const std::function<double(long, long)>& weight = nullptr) {
  Mapped m;
  m.kind = Mapped::kSample;
  const double wgt = weight ? weight(px, py) : 1.0;
  double t = float(s.undistort) / 100.0;
  if (wgt == 0.0) t = 1.0;
  else t = t + (1 - t) * (1 - wgt);
  const double X = double(px + s.offsetX), Y = double(py + s.offsetY);
  if (s.unstretch) {
    auto [tl, tr, bl, br] = PinPositions(s, w, h);
    const double u = double(float(px) * (1.0f / float(w))), q = double(float(py) * (1.0f / float(h)));
    m.x = tl.x + u * (tr.x - tl.x) + q * ((1 - u) * (bl.x - tl.x) + u * (br.x - tr.x));
    m.y = tl.y + u * (tr.y - tl.y) + q * ((1 - u) * (bl.y - tl.y) + u * (br.y - tr.y));
    Blend(m, px, py, t);
    return m;
  }
  const PinGeometry g = PinMode(s, w, h);
  const double dt = g.top.D(X, Y), dr = g.right.D(X, Y), db = g.bottom.D(X, Y), dl = g.left.D(X, Y);
  const double worst = std::max({dt, dr, db, dl});
  m.undecided = std::fabs(worst - 1.5) < 1e-3;
  if (worst > 1.5) {
    m.kind = Mapped::kTransparent;
    return m;
  }
  const double u = dl / (dr + dl), v = dt / (dt + db);
  m.x = double(w) * u;
  m.y = double(h) * v;
  const double hz = dr + dl, vt = dt + db;
  const double dux = std::fabs((dl + g.left.a) / (hz + g.left.a + g.right.a) - u);
  const double duy = std::fabs((dl + g.left.b) / (hz + g.left.b + g.right.b) - u);
  const double dvx = std::fabs((dt + g.top.a) / (vt + g.top.a + g.bottom.a) - v);
  const double dvy = std::fabs((dt + g.top.b) / (vt + g.top.b + g.bottom.b) - v);
  m.hw = std::max(dux, duy) * double(w) * 0.5;
  m.hh = std::max(dvx, dvy) * double(h) * 0.5;
  const bool blend = (withMap || s.undistort != 0.0) && !s.resizeOutput;
  if (blend) {
    if (t >= 1) m.hw = m.hh = 0.5;
    else if (t > 0) {
      m.hw = 0.5 + (1 - t) * (m.hw - 0.5);
      m.hh = 0.5 + (1 - t) * (m.hh - 0.5);
    }
    Blend(m, px, py, t);
  }
  if (dt > 0 || dl > 0) m.alphaFactor = std::max(0.0, 1.0 - 0.6667 * std::max(dt, dl));
  return m;
}

// The homography taking source (x, y) to the pins' quadrilateral, solved from the four
// corner pairs by elimination; returns the inverse image of a layer point.
struct Homography {
  double h[9];

  static Homography Of(const std::array<Pt, 4>& from, const std::array<Pt, 4>& to) {
    double a[8][9] = {};
    for (int i = 0; i < 4; ++i) {
      const double x = from[size_t(i)].x, y = from[size_t(i)].y, X = to[size_t(i)].x, Y = to[size_t(i)].y;
      double* r0 = a[2 * i];
      double* r1 = a[2 * i + 1];
      r0[0] = x, r0[1] = y, r0[2] = 1, r0[6] = -x * X, r0[7] = -y * X, r0[8] = X;
      r1[3] = x, r1[4] = y, r1[5] = 1, r1[6] = -x * Y, r1[7] = -y * Y, r1[8] = Y;
    }
    for (int c = 0; c < 8; ++c) {
      int p = c;
      for (int r = c + 1; r < 8; ++r)
        if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
      std::swap(a[c], a[p]);
      for (int r = 0; r < 8; ++r) {
        if (r == c) continue;
        const double f = a[r][c] / a[c][c];
        for (int k = c; k < 9; ++k) a[r][k] -= f * a[c][k];
      }
    }
    Homography H{};
    for (int i = 0; i < 8; ++i) H.h[i] = a[i][8] / a[i][i];
    H.h[8] = 1;
    return H;
  }

  Pt Apply(Pt p) const {
    const double d = h[6] * p.x + h[7] * p.y + h[8];
    return {(h[0] * p.x + h[1] * p.y + h[2]) / d, (h[3] * p.x + h[4] * p.y + h[5]) / d};
  }
};

}  // namespace distorttest
