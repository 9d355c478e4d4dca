#include "filters/particle/diroviver/StarBurstPass.h"

#include <algorithm>
#include <cmath>

#include "draw/raster/WorldSurface.h"
#include "filters/particle/diroviver/StarBurstCells.h"
#include "image/PixWorld.h"
#include "platform/math/Saturate.h"

namespace StarBurstFilterNS {

namespace {

// The colour over the pixel, or the pixel over the colour ("under"), straight alpha; the
// tests against 0 and 1 are exact.
void Over(UnitPixel& d, const UnitPixel& s) {
  if (s.a == 0.0f) return;
  if (s.a == 1.0f || d.a == 0.0f) {
    d = s;
    return;
  }
  if (d.a == 1.0f) {
    d = {1.0f, d.r + (s.r - d.r) * s.a, d.g + (s.g - d.g) * s.a, d.b + (s.b - d.b) * s.a};
    return;
  }
  const float k = (1.0f - s.a) * d.a, a = s.a + k;
  d = {a, (s.a * s.r + k * d.r) / a, (s.a * s.g + k * d.g) / a, (s.a * s.b + k * d.b) / a};
}

void Under(UnitPixel& d, const UnitPixel& s) {
  if (d.a == 0.0f) {
    d = s;
    return;
  }
  if (s.a == 0.0f) return;
  if (s.a == 1.0f) {
    d = {1.0f, s.r + (d.r - s.r) * d.a, s.g + (d.g - s.g) * d.a, s.b + (d.b - s.b) * d.a};
    return;
  }
  const float k = (1.0f - d.a) * s.a, a = d.a + k;
  d = {a, (d.a * d.r + k * s.r) / a, (d.a * d.g + k * s.g) / a, (d.a * d.b + k * s.b) / a};
}

}  // namespace

UnitPixel ToUnit(const Pix& p) {
  if constexpr (PixelTraits<Pix>::kIsInteger) {
    constexpr float k = 1.0f / float(kBuildWhiteLevel);
    return {float(p.alpha) * k, float(p.red) * k, float(p.green) * k, float(p.blue) * k};
  } else {
    return {float(p.alpha), float(p.red), float(p.green), float(p.blue)};
  }
}

Pix FromUnit(const UnitPixel& u) {
  Pix p;
  if constexpr (PixelTraits<Pix>::kIsInteger) {
    using C = PixelTraits<Pix>::Channel;
    constexpr float full = float(kBuildWhiteLevel);
    auto level = [&](float v) { return C(std::clamp(TruncateToInt32(double(v * full + 0.5f)), 0, int32_t(full))); };
    p.alpha = level(u.a);
    p.red = level(u.r);
    p.green = level(u.g);
    p.blue = level(u.b);
  } else {
    p.alpha = u.a;
    p.red = u.r;
    p.green = u.g;
    p.blue = u.b;
  }
  return p;
}

StarBurstPass::StarBurstPass(Host* host, const PixWorld& source, const PixWorld& destination,
                             const StarBurstParams& params)
    : BaseGenericXYPass(&source, &destination, host), mParams(&params) {}

StarBurstPass::~StarBurstPass() = default;

void StarBurstPass::RenderBlock(ShortRect& block, int32_t) {
  const StarBurstParams& p = *mParams;
  const ImageView dest = FXDraw::ViewOfWorld(*mDestination);
  if (!dest.Holds(PixelTraits<Pix>::kBitsPerPixel) || p.mDepthBuffer == nullptr) return;
  if (mFillDepth) {
    const int64_t top = std::max<int64_t>(block.top, 0), bottom = std::min<int64_t>(block.bottom, dest.height);
    for (int64_t i = top; i < bottom; ++i)
      std::fill_n(p.mDepthBuffer + i * p.mDepthWidth, size_t(p.mDepthWidth), kDepthStart);
  }
  if (mChunk == nullptr) return;
  const float left = float(block.left), top = float(block.top), right = float(block.right),
              bottom = float(block.bottom);
  const CellBox* boxes = mChunk->boxes;
  const CellSphere* spheres = mChunk->spheres;
  for (size_t n = 0, count = mChunk->count; n < count; ++n) {
    const CellBox& b = boxes[n];
    // Rows first: row blocks part the spheres by rows.
    if (top > b.bottom || b.top >= bottom || left > b.right || b.left >= right) continue;
    const CellSphere& s = spheres[n];
    SDrawSphereZ(s.r, s.x, s.y, s.z, s.colour, block);
  }
}

void StarBurstPass::SDrawSphereZ(float r, float x, float y, float z, const UnitPixel& colour,
                                 const ShortRect& clip) const {
  if (!(r >= 0.1f) || !std::isfinite(r) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  const StarBurstParams& p = *mParams;
  const ImageView dest = FXDraw::ViewOfWorld(*mDestination);
  if (!dest.Holds(PixelTraits<Pix>::kBitsPerPixel) || p.mDepthBuffer == nullptr) return;
  const float r2 = r * r;
  const float inner = r - 1.0f;
  const float inner2 = r >= 1.0f ? inner * inner : -(inner * inner);
  const float edge = 1.0f / (r2 - inner2);
  const float shade = 128.0f / r2;
  const float reach = std::trunc(r + 1.0f);
  auto span = [](float centre, float reach, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
    first = std::clamp<int64_t>(TruncateToInt32(std::floor(double(centre - reach))), lo, hi - 1);
    last = std::clamp<int64_t>(int64_t(TruncateToInt32(std::floor(double(centre + reach)))) + 1, lo, hi - 1);
  };
  const int64_t left = std::max<int64_t>(clip.left, 0), right = std::min<int64_t>(clip.right, dest.width);
  const int64_t top = std::max<int64_t>(clip.top, 0), bottom = std::min<int64_t>(clip.bottom, dest.height);
  if (left >= right || top >= bottom) return;
  int64_t j0, j1, i0, i1;
  span(x, reach, left, right, j0, j1);
  span(y, reach, top, bottom, i0, i1);
  for (int64_t i = i0; i <= i1; ++i) {
    Pix* row = dest.PixelRow<Pix>(long(i));
    int32_t* depths = p.mDepthBuffer + i * p.mDepthWidth;
    const float dy = y - float(i);
    for (int64_t j = j0; j <= j1; ++j) {
      const float dx = x - float(j);
      const float d2 = dx * dx + dy * dy;
      if (d2 >= r2) continue;
      const float Z = (z - (r2 - d2) / r) * 256.0f;
      const float delta = float(depths[j]) - Z;
      UnitPixel s = colour;
      const float darken = 1.0f - float(TruncateToInt32(double(shade * d2))) / 255.0f;
      for (float* c : {&s.r, &s.g, &s.b})
        if (*c > 0.0f) *c *= darken;
      UnitPixel d = ToUnit(row[j]);
      const bool rim = d2 > inner2;
      if (delta >= 0.0f) {
        if (rim) s.a = (r2 - d2) * s.a * edge;
        else depths[j] = TruncateToInt32(double(Z));
        if (delta < 256.0f) {
          const float w = (256.0f - delta) / 256.0f;
          s.r = w * d.r + (1.0f - w) * s.r;
          s.g = w * d.g + (1.0f - w) * s.g;
          s.b = w * d.b + (1.0f - w) * s.b;
        }
        Over(d, s);
      } else {
        if (d.a >= 1.0f) continue;
        if (rim) s.a = (r2 - d2) * s.a * edge;
        if (-delta < 256.0f) {
          const float w = (-delta / 256.0f) * s.a;
          s = {d.a, w * s.r + (1.0f - w) * d.r, w * s.g + (1.0f - w) * d.g, w * s.b + (1.0f - w) * d.b};
        }
        Under(d, s);
      }
      row[j] = FromUnit(d);
    }
  }
}

}  // namespace StarBurstFilterNS
