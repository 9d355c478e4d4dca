// Round particle shapes of one colour: shaded and fading spheres, bubbles, a four-armed star
// and a drop with an optional streak. They are not anti-aliased by coverage; each shape's
// alpha profile makes its soft edge.
#pragma once

#include <algorithm>
#include <cmath>

#include "draw/raster/StepWalk.h"
#include "draw/raster/DrawSurface.h"

namespace FXDraw {

// The frame of the five float-radius shapes: the box of trunc(1 + R) about the centre,
// intersected with the rectangle, visited row by row. profile(dx, dy, colourOut) gives the
// pixel's colour, or false to leave the pixel alone.
template <typename P, typename Profile>
void DrawRoundShape(float radius, float x, float y, const DrawSurface<P>& s, bool over, Profile&& profile) {
  if (!(radius >= 0.1f) || !std::isfinite(radius) || !std::isfinite(x) || !std::isfinite(y) || s.Empty()) return;
  const float c = std::trunc(1.0f + radius);
  int64_t c0 = FloorSat(x - c), c1 = FloorSat(x + c) + 1, r0 = FloorSat(y - c), r1 = FloorSat(y + c) + 1;
  if (!IntersectSpan(c0, c1, s.left, s.right) || !IntersectSpan(r0, r1, s.top, s.bottom)) return;
  for (int64_t i = r0; i <= r1; ++i) {
    const float dy = y - float(i);
    P* row = &s.At(0, i);
    for (int64_t j = c0; j <= c1; ++j) {
      P out;
      if (profile(x - float(j), dy, out)) Put<Form::kPrecise>(row[j], out, over);
    }
  }
}

// The ramp from 1 at radius R - 1 to 0 at the rim, linear in d²; for R below 1 it spans the disc.
struct RimRamp {
  float r2, q, inverse;
  explicit RimRamp(float radius)
      : r2(radius * radius), q((radius - 1.0f) * std::fabs(radius - 1.0f)), inverse(1.0f / (r2 - q)) {}
};

// Darkened toward the rim by trunc(256 d² / R²) out of 255; full alpha, ramping to 0 over the
// outer pixel.
template <typename P>
void SDrawSphere(float radius, float x, float y, const P& colour, const DrawSurface<P>& s, bool over) {
  const RimRamp ramp(radius);
  const float shade = 256.0f / ramp.r2, a = float(colour.alpha);
  DrawRoundShape(radius, x, y, s, over, [&](float dx, float dy, P& out) {
    const float d2 = dx * dx + dy * dy;
    if (!(d2 < ramp.r2)) return false;
    const float alpha = d2 > ramp.q ? a * (ramp.r2 - d2) * ramp.inverse : a;
    out = WithAlpha(FX_Darken(colour, int(TruncSat(shade * d2))), alpha);
    return true;
  });
}

// The colour with alpha fading to the rim: a (R² - d²) / (R² + d²), or steeper,
// a (R² - d²) / (R² + 4 d²).
template <typename P>
void SDrawSphereFade(float radius, float x, float y, const P& colour, const DrawSurface<P>& s, bool over, bool steepFade) {
  const float r2 = radius * radius, quarter = 0.25f * r2, a = float(colour.alpha);
  DrawRoundShape(radius, x, y, s, over, [&](float dx, float dy, P& out) {
    const float d2 = dx * dx + dy * dy;
    if (!(d2 < r2)) return false;
    const float f = steepFade ? 1.0f - 1.25f * d2 / (d2 + quarter) : 1.0f - 2.0f * d2 / (d2 + r2);
    out = WithAlpha(colour, a * f);
    return true;
  });
}

// Shaded like the sphere, with alpha falling linearly in d² to the rim or, curved, as the
// plain fade.
template <typename P>
void SDrawSphereDarkenFade(float radius, float x, float y, const P& colour, const DrawSurface<P>& s, bool over,
                           bool curvedFade) {
  const float r2 = radius * radius, shade = 256.0f / r2, a = float(colour.alpha), perD2 = a / r2;
  DrawRoundShape(radius, x, y, s, over, [&](float dx, float dy, P& out) {
    const float d2 = dx * dx + dy * dy;
    if (!(d2 < r2)) return false;
    const float alpha = curvedFade ? float(double(a) * (1.0 - 2.0 * double(d2) / (double(d2) + double(r2))))
                                   : (r2 - d2) * perD2;
    out = WithAlpha(FX_Darken(colour, int(TruncSat(shade * d2))), alpha);
    return true;
  });
}

// Clear in the middle, alpha rising with d² to the ring of radius R - 1 and ramping to 0 at R.
template <typename P>
void SDrawBubble(float radius, float x, float y, const P& colour, const DrawSurface<P>& s, bool over) {
  const RimRamp ramp(radius);
  const float perD2 = float(colour.alpha) / ramp.r2;
  DrawRoundShape(radius, x, y, s, over, [&](float dx, float dy, P& out) {
    const float d2 = dx * dx + dy * dy;
    if (!(d2 < ramp.r2)) return false;
    float alpha = perD2 * d2;
    if (d2 > ramp.q) alpha = alpha * (ramp.r2 - d2) * ramp.inverse;
    out = WithAlpha(colour, alpha);
    return true;
  });
}

// A glow of two arms along the axes within the diamond |dx| + |dy| < R, each arm fading
// linearly to the tip and over 2 pixels across. The radius comes last.
template <typename P>
void FX_DrawStar(float x, float y, float radius, const P& colour, const DrawSurface<P>& s, bool over) {
  const float inverse = 1.0f / radius, half = 0.5f * radius, a = float(colour.alpha);
  const float roundingHalf = PixelTraits<P>::kIsInteger ? 0.5f : 0.0f;
  DrawRoundShape(radius, x, y, s, over, [&](float dx, float dy, P& out) {
    const float w = std::fabs(dy * inverse), rowArm = 1.0f - w * half;
    const float u = std::fabs(dx * inverse), b = 1.0f - u - w;
    if (!(b > 0.0f)) return false;
    const float v = 0.5f * (std::max(0.0f, (1.0f - u * half) * b) + std::max(0.0f, rowArm * b));
    if (!(v > 0.0f)) return false;
    out = WithAlpha(colour, std::min(1.0f, v) * a, roundingHalf);
    return true;
  });
}

// A disc of diameter S (24.8 fixed point, like the centre and the tail) whose alpha falls
// from the colour's at the centre to 0 at the rim; with the streak, every disc pixel also
// smears its alpha along a fading line to the tail pixel. Always over. Columns are the outer
// loop, rows the inner; disc pixels that could write nothing inside the rectangle are
// skipped.
template <typename P>
void SubDrawDrop(int32_t diameter, int32_t x, int32_t y, int32_t tx, int32_t ty, bool streak, const P& colour,
                 const DrawSurface<P>& s) {
  if (s.Empty()) return;
  const int64_t tailX = TruncSat(float(tx) * (1.0f / 256.0f)), tailY = TruncSat(float(ty) * (1.0f / 256.0f));
  const int64_t squared = int64_t(diameter) * diameter;
  int64_t g = int64_t(float(squared) * (1.0f / 1024.0f));
  float perG = 1.0f;
  if (g <= 0) g = 1;
  else perG = 1.0f / float(g);
  const int64_t extent = (int64_t(diameter) >> 9) + 2, bx = x / 256, by = y / 256;

  // Columns (and rows) whose pixels or streaks can reach the rectangle.
  auto reach = [&](int64_t& first, int64_t& last, int64_t tail, int64_t lo, int64_t hi) {
    if (!streak || tail >= hi) last = std::min(last, hi - 1);
    if (!streak || tail < lo) first = std::max(first, lo);
    return first <= last;
  };
  int64_t k0 = bx - extent, k1 = bx + extent, r0 = by - extent, r1 = by + extent;
  if (!reach(k0, k1, tailX, s.left, s.right) || !reach(r0, r1, tailY, s.top, s.bottom)) return;
  const float a = float(colour.alpha);

  for (int64_t col = k0; col <= k1; ++col) {
    const int64_t e = 256 * col - x;
    for (int64_t row = r0; row <= r1; ++row) {
      const int64_t i = 256 * row - y;
      const int64_t j = int64_t(float(e * e + i * i) * (1.0f / 256.0f));
      if (j >= g) continue;
      const P disc = WithAlpha(colour, float(double(a) * (1.0 - double(float(j) * perG))));
      if (!streak || (col == tailX && row == tailY)) {
        if (s.Contains(col, row)) Put<Form::kPlain>(s.At(col, row), disc, true);
        continue;
      }
      const int64_t steps = std::abs(tailX - col) + std::abs(tailY - row);
      const float perStep = 1.0f / float(steps), a0 = float(disc.alpha);
      bool xMajor;
      const StepWalk walk = MakeStepWalk(col, row, tailX, tailY, false, 1, xMajor);
      walk.Run(xMajor ? s.left : s.top, xMajor ? s.right : s.bottom,
               [&](int64_t major, int64_t minor, int64_t n, int64_t moves) {
                 const int64_t c = xMajor ? major : minor, r = xMajor ? minor : major;
                 if (!s.Contains(c, r)) return;
                 const float rem = float(steps - n - moves);
                 Put<Form::kPlain>(s.At(c, r), WithAlpha(colour, rem * perStep * a0), true);
               });
    }
  }
}

}  // namespace FXDraw
