// A ball showing its source as through a lens or reflected in a bubble (or a flat colour),
// shaped by an alpha profile, shaded, faded at the rim and composited over or under.
#pragma once

#include <cmath>

#include "draw/raster/DrawSurface.h"

namespace FXDraw {

// Folds p into [0, period], the source repeating mirrored on both sides. A period of 0 or
// less gives 0; the fold count is formed in double, so far positions fold exactly enough.
inline double MirrorWrap(double p, double period) {
  if (!(period > 0.0)) return 0.0;
  double n = 0.0;
  if (p < 0.0) n = std::trunc(p / period - 1.0);
  else if (p > period) n = std::trunc(p / period);
  if (n == 0.0) return p;
  p -= n * period;
  return std::fmod(n, 2.0) != 0.0 ? period - p : p;
}

// Texture mode 1's fold, which keeps a footprint of half-size f inside a source of period W:
// the position moves to the footprint's centre. When the footprint is as wide as the source
// the fold has no room and the position is the source's centre with the footprint W / 2.
inline void FootprintWrap(double& p, double& f, double period) {
  const double room = period - 2.0 * f;
  if (!(room > 0.0)) {
    p = period > 0.0 ? period / 2.0 : 0.0;
    f = period > 0.0 ? period / 2.0 : 0.0;
    return;
  }
  double n = 0.0;
  if (p < 0.0) n = std::trunc(p / room - 1.0);
  else if (p > room) n = std::trunc(p / room);
  if (n == 0.0) {
    p += f;
    return;
  }
  p = p - n * room + f;
  if (std::fmod(n, 2.0) != 0.0) p = period - p;
}

enum : int { kTexturePoint = 0, kTextureFiltered = 1, kTextureFlat = 3 };
enum : int { kShadeNone = 0, kShadeLighten = 1, kShadeDarken = 2, kShadeBuiltInLight = 3, kShadeHostLights = 4 };

struct TexSphereSettings {
  bool over = true;
  float radius = 0, x = 0, y = 0;
  int textureMode = 0;
  float bulge = 0;
  bool upright = true;
  int shadingMode = 0;
  float shadingAmount = 0;
  int alphaProfile = 0;
  float opacity = 1;
  bool smooth = false;
  float scaleX = 1, scaleY = 1, unitX = 1, unitY = 1;
  float lookBlend = 0, lookX = 0, lookY = 0;
  float textureWidth = 0, textureHeight = 0;  // w and h of the source
};

// Source reads the ball needs: point(u, v) reads the pixel at (u, v) rounded down after
// adding a half (transparent outside), bilinear(u, v) the smooth read, area(u, v, fx, fy)
// the filtered read of a footprint. shade(colour, nx, ny, nz, twoSided, i, j) stands in for
// the light-driven shading modes and returns the shaded colour.
template <typename P, typename Reads, typename Shade>
void DrawTexSphere(const TexSphereSettings& b, const P& flat, const DrawSurface<P>& s, Reads&& reads, Shade&& shade) {
  const float r = b.radius;
  if (!(r >= 0.01f) || !std::isfinite(r) || !std::isfinite(b.x) || !std::isfinite(b.y) || s.Empty()) return;
  const float cx = b.x * b.scaleX, cy = b.y * b.scaleY, c = std::trunc(1.0f + r);
  int64_t c0 = TruncSat(cx - b.scaleX * c), c1 = TruncSat(cx + b.scaleX * c);
  int64_t r0 = TruncSat(cy - b.scaleY * c), r1 = TruncSat(cy + b.scaleY * c);
  if (!IntersectSpan(c0, c1, s.left, s.right) || !IntersectSpan(r0, r1, s.top, s.bottom)) return;

  const float tx = b.x * (1.0f - b.lookBlend) + b.lookBlend * b.lookX;
  const float ty = b.y * (1.0f - b.lookBlend) + b.lookBlend * b.lookY;
  const double periodX = double(b.textureWidth) - 1.0, periodY = double(b.textureHeight) - 1.0;
  const float r2 = r * r, perR2 = 1.0f / r2, per24R = 1.0f / (24.0f * r);
  const float shadeFactor = float(double(b.shadingAmount) * 256.0 / double(r2));
  const float capX = 64.0f * b.scaleX, capY = 64.0f * b.scaleY;
  const float rimStart = r - 0.625f * (b.unitX + b.unitY), q = rimStart * std::fabs(rimStart);
  const float perRamp = 1.0f / (r2 - q);
  const float sigma = b.upright ? 1.0f : -1.0f;
  const bool twoSided = b.alphaProfile == 1 || b.alphaProfile == 2;

  for (int64_t i = r0; i <= r1; ++i) {
    const float ey = b.unitY * (float(i) - cy);
    P* row = &s.At(0, i);
    for (int64_t j = c0; j <= c1; ++j) {
      const float ex = b.unitX * (float(j) - cx), d2 = ex * ex + ey * ey;
      if (!(d2 < r2)) continue;
      P colour = flat;
      if (b.textureMode != kTextureFlat) {
        const float g = b.bulge * d2 * perR2;
        double u = double(b.scaleX * (tx + sigma * ex * (1.0f + g)));
        double v = double(b.scaleY * (ty + sigma * ey * (1.0f + g)));
        if (!std::isfinite(u) || !std::isfinite(v)) {
          colour = P{};
        } else if (b.textureMode == kTextureFiltered) {
          double fx = std::min(capX, b.scaleX * d2 * per24R + 0.5f), fy = std::min(capY, b.scaleY * d2 * per24R + 0.5f);
          FootprintWrap(u, fx, periodX);
          FootprintWrap(v, fy, periodY);
          colour = b.smooth ? reads.area(float(u), float(v), float(fx), float(fy)) : reads.point(float(u), float(v));
        } else {
          u = MirrorWrap(u, periodX);
          v = MirrorWrap(v, periodY);
          colour = b.smooth ? reads.bilinear(float(u), float(v)) : reads.point(float(u), float(v));
        }
      }
      const float t = d2 * perR2;
      float alpha = float(colour.alpha);
      switch (b.alphaProfile) {
        case 1: alpha *= t; break;
        case 2: alpha *= t * t; break;
        case 3: alpha *= 1.0f - t; break;
        case 4: alpha *= (1.0f - t) * (1.0f - t); break;
        default: break;
      }
      colour = WithAlpha(colour, alpha);
      if (b.shadingMode == kShadeLighten) {
        colour = FX_Lighten(colour, int(TruncSat(shadeFactor * d2)));
      } else if (b.shadingMode == kShadeDarken) {
        colour = FX_Darken(colour, int(TruncSat(shadeFactor * d2)));
      } else if (b.shadingMode == kShadeBuiltInLight || b.shadingMode == kShadeHostLights) {
        float nx = ex / r, ny = ey / r, nz = std::sqrt(std::max(0.0f, 1.0f - t));
        const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len > 0.0f) nx /= len, ny /= len, nz /= len;
        colour = shade(colour, nx, ny, nz, twoSided, i, j);
      }
      alpha = float(colour.alpha) * b.opacity;
      if (d2 > q) alpha = alpha * (r2 - d2) * perRamp;
      Put<Form::kPrecise>(row[j], WithAlpha(colour, alpha), b.over);
    }
  }
}

}  // namespace FXDraw
