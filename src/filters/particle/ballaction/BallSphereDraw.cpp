// The three drawing operations of the ball pass: a sphere's interior without coverage, its
// rim with coverage over and under what is drawn, and the low-quality stamp with its strict
// depth test. Distances are incremental fixed point with 8 fraction bits; depths are 1/256
// units, smaller nearer.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "filters/particle/ballaction/BallActionPass.h"
#include "filters/particle/ballaction/BallShading.h"
#include "image/PixWorld.h"
#include "lighting/AELights.h"
#include "lighting/KRVLight.h"
#include "platform/math/Saturate.h"

namespace BallActionFilterNS {

namespace {

using namespace ballshading;

constexpr Channel kFull = BuildTraits::kWhite;

int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The rim's colour over the destination pixel by coverage a.
void Over(Pix& d, Channel a, const Pix& s) {
  if (a == Channel(0)) return;
  // Full coverage replaces the pixel outright, whatever it held.
  if (a == kFull) {
    d = {kFull, s.red, s.green, s.blue};
    return;
  }
  if (d.alpha == Channel(0)) {
    d = {a, s.red, s.green, s.blue};
    return;
  }
  const float af = FractionOf(a);
  // An opaque pixel stays opaque, so this is a plain mix and alpha is left alone.
  if (d.alpha == kFull) {
    d.red = Level(FractionOf(d.red) + (FractionOf(s.red) - FractionOf(d.red)) * af);
    d.green = Level(FractionOf(d.green) + (FractionOf(s.green) - FractionOf(d.green)) * af);
    d.blue = Level(FractionOf(d.blue) + (FractionOf(s.blue) - FractionOf(d.blue)) * af);
    return;
  }
  // The old pixel shows through what the rim leaves open. Coverage 0.5 over alpha 0.5 gives w =
  // 0.25 and n = 0.75: the rim has two thirds of the colour and the new alpha is 0.75. Dividing by
  // n keeps the stored colour unpremultiplied.
  const float w = (1.0f - af) * FractionOf(d.alpha);
  const float n = af + w;
  d.red = Level((w * FractionOf(d.red) + af * FractionOf(s.red)) / n);
  d.green = Level((w * FractionOf(d.green) + af * FractionOf(s.green)) / n);
  d.blue = Level((w * FractionOf(d.blue) + af * FractionOf(s.blue)) / n);
  d.alpha = Level(n);
}

// The rim's colour under the destination pixel by coverage a.
void Under(Pix& d, Channel a, const Pix& s) {
  if (d.alpha == Channel(0)) {
    d = {a, s.red, s.green, s.blue};
    return;
  }
  // Nothing shows from beneath an opaque pixel, and an empty rim adds nothing.
  if (d.alpha == kFull || a == Channel(0)) return;
  const float da = FractionOf(d.alpha);
  if (a == kFull) {
    d.red = Level(FractionOf(s.red) + (FractionOf(d.red) - FractionOf(s.red)) * da);
    d.green = Level(FractionOf(s.green) + (FractionOf(d.green) - FractionOf(s.green)) * da);
    d.blue = Level(FractionOf(s.blue) + (FractionOf(d.blue) - FractionOf(s.blue)) * da);
    d.alpha = kFull;
    return;
  }
  // The mirror of Over: here the existing pixel keeps its whole alpha and the rim fills part of
  // the rest. The early exits leave da above zero, so n can be divided by.
  const float w = (1.0f - da) * FractionOf(a);
  const float n = da + w;
  d.red = Level((da * FractionOf(d.red) + w * FractionOf(s.red)) / n);
  d.green = Level((da * FractionOf(d.green) + w * FractionOf(s.green)) / n);
  d.blue = Level((da * FractionOf(d.blue) + w * FractionOf(s.blue)) / n);
  d.alpha = Level(n);
}

// A sphere's extent and thresholds in one band.
struct Sphere {
  float r2, ir, ir2;
  int64_t inner, outer;  // squared distances × 256: the interior below inner, the rim below outer
  float ring;            // 1 / (r2 − σ)
  int64_t y0, y1, x0, x1;
};

// Derives the circle's thresholds and its box cut to the band. False means that there is nothing
// to draw here, and the caller must not use s.
bool SetUpSphere(const BallActionParams& p, const ShortRect& band, float r, float cx, float cy, Sphere& s) {
  // Written as a negated compare so that a radius that is not a number is refused as well.
  if (!(r >= 0.1f)) return false;
  s.r2 = r * r;
  s.ir = 1.0f / r;
  s.ir2 = s.ir * s.ir;
  // The rim is one output pixel wide, averaged over both axes. At full resolution r = 10 gives rc
  // = 9, so inner is 81 × 256, outer is 100 × 256 and ring is 1/19.
  const float rc = r - 0.5f * (p.mInvScaleX + p.mInvScaleY);
  // The square keeps its sign for balls smaller than the rim. With r = 0.5 at full resolution
  // sigma is −0.25: inner is negative, so there is no interior, and the coverage at the centre is
  // 0.25 / 0.5 = 0.5.
  const float sigma = rc >= 0.0f ? rc * rc : -(rc * rc);
  s.inner = TruncateToInt32(256.0 * double(sigma));
  s.outer = TruncateToInt32(256.0 * double(s.r2));
  s.ring = 1.0f / (s.r2 - sigma);
  // The box is deliberately generous; the distance test per pixel decides what is drawn. Band
  // bottom and right are exclusive, hence the − 1.
  const float e = std::trunc(r + 1.0f);
  const float rx = e * p.mScaleX, ry = e * p.mScaleY;
  s.y0 = std::max<int64_t>(band.top, TruncateToInt32(double(cy - ry)));
  s.y1 = std::min<int64_t>(band.bottom - 1, TruncateToInt32(double(cy + ry)));
  s.x0 = std::max<int64_t>(band.left, TruncateToInt32(double(cx - rx)));
  s.x1 = std::min<int64_t>(band.right - 1, TruncateToInt32(double(cx + rx)));
  return s.y0 <= s.y1 && s.x0 <= s.x1;
}

// The shading of one pixel by the record's "Lighting".
class BallShader {
 public:
  BallShader(const BallActionParams& p, const AELights* hostLights) : mParams(p), mHostLights(hostLights) {}

  // fd: the squared distance from the centre in units; (nx, ny) the normal's first two terms
  // before the unit step; k the Simple darkening before truncation.
  [[gnu::always_inline]] Pix Shade(const Pix& colour, float fd, float nx, float ny, float ir2, float simpleK, int32_t x, int32_t y,
            BallActionPass::BandState& band) const {
    Pix s = colour;
    switch (mParams.mLighting) {
      case kLightingSimple:
        ShadeSimple(s, simpleK);
        break;
      case kLightingStandard: {
        // Each row has its own noise generator, which advances with every pixel lit. The noise a
        // pixel gets therefore depends on how many were shaded before it in that row, so changing
        // the drawing order or shading hidden pixels changes the picture.
        KRVLight& light = band.rowLights[size_t(y - band.band.top)];
        ShadeStandard(s, light, NormalOf(nx, ny, fd, ir2), x, y, mParams.mInvScaleX, mParams.mInvScaleY);
        break;
      }
      case kLightingHost:
        ShadeHostLights(s, mHostLights, NormalOf(nx, ny, fd, ir2), x, y);
        break;
      default:
        break;
    }
    return s;
  }

 private:
  const BallActionParams& mParams;
  const AELights* mHostLights;
};

// One pixel of a sphere's box: its place, the squared distance × 256 (q), the column's
// distance term in 1/256 units (ex), the row's offset in units (vy).
struct SpherePixel {
  Pix& d;
  int32_t& cell;
  int64_t q, ex;
  float vy;
  int32_t x, y;
};

// Rounds toward minus infinity where C++ division truncates: −7 / 2 gives −4, not −3. Row offsets
// left of the centre are negative and need this.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The steps k of a row (ex = ex0 + k · step) whose ex >> 4 lies in [-h, h].
struct StepRange {
  int64_t first, last;
};
// ex >> 4 lies in [−h, h] exactly when ex lies in [−16h, 16h + 15]. With h = 20, ex0 = −512 and
// step = 256 the steps are 1 to 3. The step must be positive; an empty result has first above
// last.
StepRange StepsWithin(int64_t h, int64_t ex0, int64_t step) {
  return {CeilDiv(-16 * h - ex0, step), FloorDiv(16 * h + 15 - ex0, step)};
}

// Calls visit for every pixel of the sphere's box whose q lies in [from, to), rows top first,
// the distances advanced in fixed steps along the row. Columns that cannot reach the band of
// q (outside the outer circle, well inside the inner one) are not visited.
template <class Visit>
void ForEachSpherePixel(const BallActionParams& p, const PixWorld& dest, BallActionPass::BandState& band,
                        const Sphere& s, float cx, float cy, int64_t from, int64_t to, Visit&& visit) {
  const int32_t width = band.band.right - band.band.left;
  const int64_t step = TruncateToInt32(double(p.mInvScaleX * 256.0f));
  const int64_t ex0 = TruncateToInt32(double((float(s.x0) - cx) * p.mInvScaleX * 256.0f));
  const int64_t columns = s.x1 - s.x0;
  for (int64_t y = s.y0; y <= s.y1; ++y) {
    const float vy = p.mInvScaleY * (float(y) - cy);
    const int64_t qy = TruncateToInt32(double(256.0f * vy * vy));
    if (qy >= to) continue;
    // These defaults visit the whole box width and skip nothing. They stand when the step
    // truncates to 0, which could not be divided by.
    StepRange cover{0, columns}, skip{1, 0};
    if (step > 0) {
      // Rounding the root up keeps every column that could pass the exact test below.
      const StepRange outer = StepsWithin(int64_t(std::ceil(std::sqrt(double(to - qy)))), ex0, step);
      cover = {std::max<int64_t>(0, outer.first), std::min(columns, outer.last)};
      // The root is lowered by one so that rounding cannot skip a wanted pixel: from − qy = 101
      // skips |h| up to 9, whose square 81 is well inside. A pass with from = 0 skips nothing.
      if (from - qy > 1) skip = StepsWithin(int64_t(std::sqrt(double(from - qy - 1))) - 1, ex0, step);
    }
    Pix* row = dest.Line(int(y)).pixels;
    // Cell rows are as wide as the band and packed without gaps. Taking off band.left lets the
    // image's x index them directly.
    int32_t* cells = band.depthRows + ptrdiff_t(y - band.band.top) * width - band.band.left;
    for (int64_t k = cover.first; k <= cover.last; ++k) {
      if (k >= skip.first && k <= skip.last) {
        // The loop's own increment then moves to the first column after the gap.
        k = skip.last;
        continue;
      }
      const int64_t ex = ex0 + k * step;
      // Dropping 4 bits leaves 1/16 units, whose square is in 1/256 square units like qy. An
      // offset of 1.5 units is ex = 384, h = 24 and h² = 576 = 2.25 × 256.
      const int64_t h = ex >> 4;
      const int64_t q = h * h + qy;
      // The half-open range means that the interior and rim passes share no pixel: q equal to
      // inner belongs to the rim.
      if (q < from || q >= to) continue;
      const int64_t x = s.x0 + k;
      visit(SpherePixel{row[x], cells[x], q, ex, vy, int32_t(x), int32_t(y)});
    }
  }
}

}  // namespace

void BallActionPass::SDrawSphereZNoAA_rect(BandState& band, float radius, float cx, float cy, float depth,
                                           const Pix& colour) {
  const BallActionParams& p = *mParams;
  Sphere s;
  if (!SetUpSphere(p, band.band, radius, cx, cy, s)) return;
  const BallShader shader(p, mHostLights.get());
  // Makes the Simple darkening grow with the squared distance, from 0 at the centre to 128 ×
  // mShading at the edge.
  const float kS = 128.0f * p.mShading * s.ir2;
  ForEachSpherePixel(p, *mDestination, band, s, cx, cy, 0, s.inner, [&](const SpherePixel& px) {
    const float fd = float(px.q) / 256.0f;
    // The surface is a paraboloid that stands in for the sphere: r nearer than the centre's depth
    // in the middle, level with it at the edge. With r = 10 and depth = 50 the middle is at 40
    // units, stored as 10240.
    const float zf = 256.0f * ((fd - s.r2) * s.ir + depth);
    const int32_t zq = Truncated(zf);
    // Positive when the new surface is nearer. The 64-bit difference cannot overflow at the
    // extremes of a cell.
    const int64_t dz = int64_t(px.cell) - zq;
    if (dz <= -256) return;
    const Pix shaded =
        shader.Shade(colour, fd, float(px.ex) / 256.0f * s.ir, px.vy * s.ir, s.ir2, fd * kS, px.x, px.y, band);
    Pix& d = px.d;
    // Slightly behind: the drawn surface counts as the nearer one and its depth stays. At dz =
    // −128 it keeps 768 / 1024, three quarters, of the colour.
    if (dz < 0) {
      d.red = BandBlend(d.red, shaded.red, int32_t(dz));
      d.green = BandBlend(d.green, shaded.green, int32_t(dz));
      d.blue = BandBlend(d.blue, shaded.blue, int32_t(dz));
      d.alpha = shaded.alpha;
      return;
    }
    // The new surface is level or nearer and takes the cell. Its weight runs from one half at dz =
    // 0 to almost all at 255, so the change to plain replacement at 256 leaves no visible seam
    // where balls intersect.
    px.cell = zq;
    if (dz <= 255) {
      d.red = BandBlend(shaded.red, d.red, int32_t(dz));
      d.green = BandBlend(shaded.green, d.green, int32_t(dz));
      d.blue = BandBlend(shaded.blue, d.blue, int32_t(dz));
      d.alpha = shaded.alpha;
    } else {
      d = shaded;
    }
  });
}

void BallActionPass::SDrawSphereZAA_rect(BandState& band, float radius, float cx, float cy, float depth,
                                         const Pix& colour) {
  const BallActionParams& p = *mParams;
  Sphere s;
  if (!SetUpSphere(p, band.band, radius, cx, cy, s)) return;
  const BallShader shader(p, mHostLights.get());
  const float kS = 128.0f * p.mShading * s.ir2;
  const float colourAlpha = FractionOf(colour.alpha);
  ForEachSpherePixel(p, *mDestination, band, s, cx, cy, s.inner, s.outer, [&](const SpherePixel& px) {
    const float fd = float(px.q) / 256.0f;
    const float zf = 256.0f * ((fd - s.r2) * s.ir + depth);
    int32_t& cell = px.cell;
    const int32_t dz = Truncated(float(cell) - zf);
    Pix& d = px.d;
    const bool opaque = d.alpha >= kFull;
    // Only an opaque pixel hides what lies a unit or more behind it; a partly covered one can
    // still be filled from beneath.
    if (dz <= -256 && opaque) return;
    Pix shaded =
        shader.Shade(colour, fd, float(px.ex) / 256.0f * s.ir, px.vy * s.ir, s.ir2, fd * kS, px.x, px.y, band);
    // Falls linearly in squared distance from full at the inner circle to 0 at the outer one. With
    // r = 10 and a ring of 1/19, fd = 90.5 gives one half, before the ball's own alpha.
    const float coverage = (s.r2 - fd) * colourAlpha * s.ring;
#if defined(KRV_BUILD_FLOAT)
    Channel a = coverage;
#else
    Channel a = Channel(std::clamp(TruncateToInt32(double(coverage * kWhite)), 0, int32_t(kFull)));
#endif
    // A partly covered pixel gets no depth-band blend: the sign of dz alone picks over or under,
    // and a rim that goes under leaves the cell's depth as it was.
    if (!opaque) {
      if (dz >= 0) {
        cell = Truncated(zf);
        Over(d, a, shaded);
      } else {
        Under(d, a, shaded);
      }
      return;
    }
    if (dz < 0) {
      shaded.red = BandBlend(d.red, shaded.red, dz);
      shaded.green = BandBlend(d.green, shaded.green, dz);
      shaded.blue = BandBlend(d.blue, shaded.blue, dz);
      // The coverage is blended like the colours, so a surface just behind still shows faintly.
      // With dz = −128 and a = 0.5 it becomes 0.875, applied to a colour that is one quarter the
      // rim's.
      a = BandBlend(d.alpha, a, dz);
    } else {
      // Depth moves toward the rim by its share of coverage: cell 1000, dz 400 and half coverage
      // give 800. This must use the coverage before the blend below changes it.
      cell = Truncated(float(cell) - FractionOf(a) * float(dz));
      if (dz <= 255) {
        shaded.red = BandBlend(shaded.red, d.red, dz);
        shaded.green = BandBlend(shaded.green, d.green, dz);
        shaded.blue = BandBlend(shaded.blue, d.blue, dz);
        a = BandBlend(a, d.alpha, dz);
      }
    }
    Over(d, a, shaded);
  });
}

void BallActionPass::FX_DrawBall_rect(BandState& band, int32_t size, int32_t cx, int32_t cy, int32_t depth,
                                      const Pix& colour) {
  const BallActionParams& p = *mParams;
  const ShortRect& r = band.band;
  if (size < 1) return;
  // The squared radius in whole units, size being the diameter: 9 gives 81 >> 2 = 20.
  const int64_t q2 = (int64_t(size) * size) >> 2;
  const float ir = 2.0f / float(size);
  const float ir2 = ir * ir;
  const float kS = 512.0f * p.mShading / float(int64_t(size) * size);
  // Two spare rows on each side; rows outside the circle are dropped by the test against q2 in the
  // loop.
  const float ry = float((size >> 1) + 2) * p.mScaleY;
  int64_t y0 = TruncateToInt32(double(float(cy) - ry));
  if (y0 < r.top) {
    y0 = r.top;
  } else if (y0 > r.bottom - 1) {
    y0 = r.bottom - 1;
  }
  const int64_t y1 = std::min<int64_t>(r.bottom - 1, int64_t(TruncateToInt32(double(ry))) + cy);
  if (y0 > y1) return;
  const BallShader shader(p, mHostLights.get());
  // Unlike the spheres, the stamp's depth rises by one per square unit of distance, with no
  // division by the radius. Size 10 at depth 1000 runs from 975 in the middle to about 1000 at the
  // edge.
  const int64_t zbase = int64_t(depth) - q2;
  const int32_t width = r.right - r.left;
  const int64_t step = TruncateToInt32(double(p.mInvScaleX * 256.0f));
  for (int64_t y = y0; y <= y1; ++y) {
    const float fy = float(y - cy) * p.mInvScaleY + 0.5f;
    const float fy2 = fy * fy;
    // Also keeps the root below from a negative argument.
    if (float(q2) < fy2) continue;
    const int64_t hw = TruncateToInt32(double(std::sqrt(float(q2) - fy2) * p.mScaleX));
    const int64_t x0 = std::max<int64_t>(r.left, int64_t(cx) - hw);
    const int64_t x1 = std::min<int64_t>(r.right - 1, int64_t(cx) + hw);
    if (x0 > x1) continue;
    // The added half makes the later q >> 8 round to the nearest instead of down.
    const int64_t qy = TruncateToInt32(double((fy2 + 0.5f) * 256.0f));
    Pix* row = mDestination->Line(int(y)).pixels;
    int32_t* cells = band.depthRows + ptrdiff_t(y - r.top) * width - r.left;
    int64_t ex = TruncateToInt32(double(float(x0 - cx) * p.mInvScaleX * 256.0f));
    for (int64_t x = x0; x <= x1; ++x, ex += step) {
      const int64_t h = ex >> 4;
      const int64_t q = h * h + qy;
      const int64_t zq = (q >> 8) + zbase;
      int32_t& cell = cells[x];
      // Strict, so at equal depth the ball drawn first stays. Testing before shading also spares
      // the row's noise generator for hidden pixels.
      if (!(zq < cell)) continue;
      cell = Clamp32(zq);
      const float fd = float(q) / 256.0f;
      // The winner replaces the pixel whole, without coverage or depth blending. The + 0.5 turns
      // the truncation in ShadeSimple into rounding.
      row[x] = shader.Shade(colour, fd, float(ex) / 256.0f * ir, fy * ir, ir2, fd * kS + 0.5f, int32_t(x), int32_t(y),
                            band);
    }
  }
}

}  // namespace BallActionFilterNS
