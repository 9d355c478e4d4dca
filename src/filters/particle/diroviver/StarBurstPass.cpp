#include "filters/particle/diroviver/StarBurstPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The shade's steps: 1 − k ÷ 255 for k = 0 .. 129.
struct DarkenSteps {
  float step[130];
  constexpr DarkenSteps() : step() {
    for (int k = 0; k < 130; ++k) step[k] = 1.0f - float(k) / 255.0f;
  }
  constexpr float operator[](int32_t k) const { return step[k]; }
};
constexpr DarkenSteps kDarken;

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
  // The first run fills the block's rows of the depth buffer, each just before the spheres
  // first reach it (while it is still in the cache), and the rest at the end.
  const int64_t top = std::max<int64_t>(block.top, 0), bottom = std::min<int64_t>(block.bottom, dest.height);
  int64_t filled = mFillDepth ? top : bottom;
  auto fillTo = [&](int64_t end) {
    for (; filled < end; ++filled)
      std::fill_n(p.mDepthBuffer + filled * p.mDepthWidth, size_t(p.mDepthWidth), kDepthStart);
  };
  const Clip clip = ClipOf(block, dest);
  if (mChunk != nullptr && clip.left < clip.right && clip.top < clip.bottom) DrawSpheres(block, clip, dest, fillTo);
  fillTo(bottom);
}

template <class Fill>
void StarBurstPass::DrawSpheres(const ShortRect& block, const Clip& clip, const ImageView& dest, Fill& fillTo) const {
  const float left = float(block.left), top = float(block.top), right = float(block.right),
              bottom = float(block.bottom);
  const size_t columns = mChunk->columns;
  std::vector<Sphere> drawn;
  drawn.reserve(columns);
  for (size_t row = 0, rows = columns == 0 ? 0 : mChunk->count / columns; row < rows; ++row) {
    // A row of cells whose spheres all lie above or below the block is passed whole.
    const CellBox& extent = mChunk->rows[row];
    if (top > extent.bottom || extent.top >= bottom) continue;
    const CellBox* boxes = mChunk->boxes + row * columns;
    const CellSphere* spheres = mChunk->spheres + row * columns;
    drawn.clear();
    int64_t first = clip.bottom, last = clip.top - 1;
    for (size_t n = 0; n < columns; ++n) {
      const CellBox& b = boxes[n];
      if (top > b.bottom || b.top >= bottom || left > b.right || b.left >= right) continue;
      const CellSphere& c = spheres[n];
      Sphere s;
      if (!SetUp(c.r, c.x, c.y, c.z, c.colour, clip, s)) continue;
      drawn.push_back(s);
      first = std::min(first, s.i0);
      last = std::max(last, s.i1);
    }
    fillTo(last + 1);
    // Row by row across the row's spheres, in cell order on every pixel: the same as sphere by
    // sphere, as a pixel depends only on what is drawn on it before; the rows of pixels and of
    // depths are read front to back.
    for (int64_t i = first; i <= last; ++i)
      for (const Sphere& s : drawn)
        if (s.i0 <= i && i <= s.i1) DrawRow(s, dest, i);
  }
}

StarBurstPass::Clip StarBurstPass::ClipOf(const ShortRect& clip, const ImageView& dest) {
  return {std::max<int64_t>(clip.left, 0), std::max<int64_t>(clip.top, 0), std::min<int64_t>(clip.right, dest.width),
          std::min<int64_t>(clip.bottom, dest.height)};
}

bool StarBurstPass::SetUp(float r, float x, float y, float z, const UnitPixel& colour, const Clip& clip, Sphere& s) {
  if (!(r >= 0.1f) || !std::isfinite(r) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
  s.r = r;
  s.x = x;
  s.y = y;
  s.z = z;
  s.colour = colour;
  s.r2 = r * r;
  const float inner = r - 1.0f;
  s.inner2 = r >= 1.0f ? inner * inner : -(inner * inner);
  s.edge = 1.0f / (s.r2 - s.inner2);
  s.shade = 128.0f / s.r2;
  const float reach = std::trunc(r + 1.0f);
  auto span = [](float centre, float reach, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
    first = std::clamp<int64_t>(TruncateToInt32(std::floor(double(centre - reach))), lo, hi - 1);
    last = std::clamp<int64_t>(int64_t(TruncateToInt32(std::floor(double(centre + reach)))) + 1, lo, hi - 1);
  };
  span(x, reach, clip.left, clip.right, s.j0, s.j1);
  span(y, reach, clip.top, clip.bottom, s.i0, s.i1);
  return true;
}

void StarBurstPass::SDrawSphereZ(float r, float x, float y, float z, const UnitPixel& colour,
                                 const ShortRect& clip) const {
  const ImageView dest = FXDraw::ViewOfWorld(*mDestination);
  if (!dest.Holds(PixelTraits<Pix>::kBitsPerPixel) || mParams->mDepthBuffer == nullptr) return;
  const Clip within = ClipOf(clip, dest);
  if (within.left >= within.right || within.top >= within.bottom) return;
  Sphere s;
  if (!SetUp(r, x, y, z, colour, within, s)) return;
  for (int64_t i = s.i0; i <= s.i1; ++i) DrawRow(s, dest, i);
}

void StarBurstPass::DrawRow(const Sphere& s, const ImageView& dest, int64_t i) const {
  const StarBurstParams& p = *mParams;
  const float r = s.r, r2 = s.r2, inner2 = s.inner2, edge = s.edge, shade = s.shade, z = s.z;
  Pix* row = dest.PixelRow<Pix>(long(i));
  int32_t* depths = p.mDepthBuffer + i * p.mDepthWidth;
  const float dy = s.y - float(i), dy2 = dy * dy;
  // d² ≥ dy² all along the row; and it falls toward the column nearest the centre and grows
  // away from it (each step of its sum is monotonic), so the columns inside are one run
  // around the nearest column of the box.
  if (dy2 >= r2) return;
  auto inside = [&](int64_t j) {
    const float dx = s.x - float(j);
    return dx * dx + dy2 < r2;
  };
  int64_t lo = s.x <= float(s.j0) ? s.j0 : s.x >= float(s.j1) ? s.j1 : int64_t(s.x);
  if (!inside(lo)) {
    if (lo == s.j1 || !inside(lo + 1)) return;
    ++lo;
  }
  int64_t hi = lo;
  while (lo > s.j0 && inside(lo - 1)) --lo;
  while (hi < s.j1 && inside(hi + 1)) ++hi;
  for (int64_t j = lo; j <= hi; ++j) {
    const float dx = s.x - float(j);
    const float d2 = dx * dx + dy2;
    const float Z = (z - (r2 - d2) / r) * 256.0f;
    const float delta = float(depths[j]) - Z;
    UnitPixel c = s.colour;
    // 0 ≤ shade × d2 < 128 (and a little): the step is in range.
    const float darken = kDarken[int32_t(shade * d2)];
    for (float* v : {&c.r, &c.g, &c.b})
      if (*v > 0.0f) *v *= darken;
    UnitPixel d = ToUnit(row[j]);
    const bool rim = d2 > inner2;
    if (delta >= 0.0f) {
      if (rim) c.a = (r2 - d2) * c.a * edge;
      else depths[j] = TruncateToInt32(double(Z));
      if (delta < 256.0f) {
        const float w = (256.0f - delta) / 256.0f;
        c.r = w * d.r + (1.0f - w) * c.r;
        c.g = w * d.g + (1.0f - w) * c.g;
        c.b = w * d.b + (1.0f - w) * c.b;
      }
      Over(d, c);
    } else {
      if (d.a >= 1.0f) continue;
      if (rim) c.a = (r2 - d2) * c.a * edge;
      if (-delta < 256.0f) {
        const float w = (-delta / 256.0f) * c.a;
        c = {d.a, w * c.r + (1.0f - w) * d.r, w * c.g + (1.0f - w) * d.g, w * c.b + (1.0f - w) * d.b};
      }
      Under(d, c);
    }
    row[j] = FromUnit(d);
  }
}

}  // namespace StarBurstFilterNS
