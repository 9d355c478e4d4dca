// Polygons whose pixels come from a source image printed on a flat card turned in 3-D and
// seen from the front without perspective: an inverse mapping from each covered pixel to a
// source position, nearest or area sampling, a light level and the coverage of the filled
// polygons.
#pragma once

#include <cmath>
#include <utility>

#include "draw/raster/PolygonFill.h"

namespace FXDraw {

// Where the card's pixels come from: the source position the card's origin shows, the card's
// rotation, its output pixels per source pixel, the light level (0.5 neutral) and the opacity.
struct CardMapping {
  FX_D_Point origin;
  FX_3D_Matrix m;
  float scale = 1.0f;
  FX_D_2DPoint sourceCentre;
  float light = 0.5f;
  float opacity = 1.0f;
};

// The source pixel nearest a position, rounding half away from zero; transparent outside the
// source's own size.
template <typename P>
inline P NearestSourcePixel(const ImageView& source, float u, float v) {
  const double cu = u >= 0.0f ? std::trunc(double(u) + 0.5) : std::trunc(double(u) - 0.5);
  const double cv = v >= 0.0f ? std::trunc(double(v) + 0.5) : std::trunc(double(v) - 0.5);
  if (!source.Holds(PixelTraits<P>::kBitsPerPixel) || !(cu >= 0.0) || !(cv >= 0.0) || cu >= double(source.width) ||
      cv >= double(source.height))
    return P{};
  return source.PixelRow<P>(long(cv))[long(cu)];
}

// A card's light level (0.5 neutral) as a shading amount out of 255: positive lightens by
// trunc((light − 0.5) × 194), negative darkens by trunc((0.5 − light) × 194).
inline int LightAmount(float light) {
  if (light > 0.5f) return int(TruncSat((double(light) - 0.5) * 194.0));
  if (light < 0.5f) return -int(TruncSat((0.5 - double(light)) * 194.0));
  return 0;
}

// The colour shaded by a light amount of LightAmount.
template <typename P>
inline P Lit(const P& colour, int amount) {
  if (amount > 0) return FX_Lighten(colour, amount);
  if (amount < 0) return FX_Darken(colour, -amount);
  return colour;
}

// Fills the N-cornered polygon (corners in order around the outline) with the card's pixels;
// sample(u, v, footprint) gives the source colour at a source position.
template <typename P, int N, typename Sample>
void FillTextured(bool over, const CardMapping& card, FX_D_2DPoint pts[N], const DrawSurface<P>& s, Sample&& sample) {
  const FX_3D_Matrix& m = card.m;
  if (card.scale == 0.0f || m.m8 == 0.0) return;
  if (!std::isfinite(card.origin.x) || !std::isfinite(card.origin.y) || !std::isfinite(card.opacity) ||
      !std::isfinite(card.light))
    return;
  ConvexOutline<N> outline;
  if (!outline.Prepare(pts, s)) return;
  const int64_t c0 = outline.c0, c1 = outline.c1, r0 = outline.r0, r1 = outline.r1;
  const float product = float(double(card.scale) * m.m8);
  const float footprint = 0.5f + 0.25f / std::max(0.00782f, std::fabs(product));

  const float inverseScale = 1.0f / card.scale;
  const double inverseM8 = 1.0 / m.m8;
  const int lightAmount = LightAmount(card.light);

  for (int64_t i = r0; i <= r1; ++i) {
    const float py = float(i);
    const float sy = float((double(i) - card.origin.y) * double(inverseScale));
    P* row = &s.At(0, i);
    for (int64_t j = c0; j <= c1; ++j) {
      float sum = 0.0f;
      if (!EdgeCoverage(outline.e, float(j), py, sum)) continue;
      const float sx = float((double(j) - card.origin.x) * double(inverseScale));
      const float sz = float(-(m.m6 * sx + m.m7 * sy) * inverseM8);
      const float u = float(double(float(m.m0 * sx + m.m1 * sy + m.m2 * sz)) + card.sourceCentre.x);
      const float v = float(double(float(m.m3 * sx + m.m4 * sy + m.m5 * sz)) + card.sourceCentre.y);
      P c = Lit(sample(u, v, footprint), lightAmount);
      double alpha = double(c.alpha) * double(card.opacity);
      if (sum > 0.0f) alpha *= 1.0 - double(sum);
      c = WithAlpha(c, alpha);
      Put<Form::kPlain>(row[j], c, over);
    }
  }
}

}  // namespace FXDraw
