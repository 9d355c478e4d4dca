/*
 * Turns height samples into refracted, lit pixels, singly or a row at a time. The bump shaders
 * sign the heights with kH, drop pixels wholly below the cut-out level, form a unit normal, let
 * PlaceOf turn its slope into a read position, fetch the colour with Sample, light it and trim
 * alpha last. The wipe reads its height as progress instead and mixes two images read at one
 * place. BlobRIPRender and RenderRow share ShadeCurrent and ShadePlaced and must make the same
 * tests in the same order to agree. Shading advances the light's noise seed, so the order of lit
 * pixels matters.
 */
#include "lighting/BlobRIP.h"

#include <algorithm>
#include <cmath>

#include "lighting/AELights.h"
#include "lighting/BlobRIPFold.h"
#include "lighting/BlobRIPLighting.h"
#include "lighting/BlobRIPNormals.h"
#include "lighting/BlobRIPSurfaceLight.h"
#include "lighting/KRVLight.h"
#include "resample/area/AreaResample.h"

namespace {

using blobrip::CutOutEdge;

// The opaque black a nearest sample keeps outside the image.
const Pix kOutsideOpaque = Pix::Black;

// A wipe's progress below this shows the outgoing image untouched.

// The older shaders' scale of a zero normal.
constexpr double kCompatibilityZeroScale = 100000.0;
// Slightly above 100000, because the float nearest to 0.00001 lies just below it and is widened to
// double before the division.
const double kDuruzududoZeroScale = 1.0 / double(0.00001f);

// A null image, or one without pixel memory, counts as size 0. Nearest sampling then rejects every
// index, and as a destination it leaves PlaceOf a span below 1.
int WidthOf(const PixWorld* w) { return w != nullptr && w->GetBaseAddress() != nullptr ? int(w->GetWidth()) : 0; }
int HeightOf(const PixWorld* w) { return w != nullptr && w->GetBaseAddress() != nullptr ? int(w->GetHeight()) : 0; }

}  // namespace

BlobRIP::BlobRIP(const PixWorld* source, const PixWorld* dest, KRVLight* light, AreaResample* resample,
                 bool areaSample, float refraction, bool cutOut, float cutOutLevel, float scaleX, float scaleY,
                 const AELights* hostLights)
    : BlobRIP(source, dest, nullptr, light, resample, nullptr, areaSample, refraction, cutOut, cutOutLevel, scaleX,
              scaleY, hostLights) {}

// Sizes and inverse scales are fixed here, so an image that is resized needs a new shader, and
// both scales must be nonzero for the inverses to be finite.
BlobRIP::BlobRIP(const PixWorld* source, const PixWorld* dest, const PixWorld* source2, KRVLight* light,
                 AreaResample* resample, AreaResample* resample2, bool areaSample, float refraction, bool cutOut,
                 float cutOutLevel, float scaleX, float scaleY, const AELights* hostLights)
    : mSource(source),
      mDest(dest),
      mSource2(source2),
      mResample(resample),
      mResample2(resample2),
      mLight(light),
      mRefraction(refraction),
      mScaleX(scaleX),
      mScaleY(scaleY),
      mInvScaleX(1.0f / scaleX),
      mInvScaleY(1.0f / scaleY),
      mAreaSample(areaSample),
      mCutOut(cutOut),
      mCutOutLevel(cutOutLevel),
      mHostLights(hostLights),
      mDestWidth(WidthOf(dest)),
      mDestHeight(HeightOf(dest)),
      mSourceWidth(WidthOf(source)),
      mSourceHeight(HeightOf(source)),
      mSource2Width(WidthOf(source2)),
      mSource2Height(HeightOf(source2)) {}

float BlobRIP::CutOutLevel(float kS, bool scale) const { return scale ? mCutOutLevel * kS : mCutOutLevel; }

// Adds the offset to the pixel and folds each axis by itself. With area sampling, width 100 and dx
// = 40, the margin is 10 and the span 79; x = 90 lands on 130, wraps once to 51, moves to 61 with
// the margin and mirrors to 99 - 61 = 38.
[[gnu::always_inline]] inline bool BlobRIP::PlaceOf(int32_t x, int32_t y, float dx, float dy, bool raiseSmallSpans,
                                                     Place* place) const {
  const int w = mDestWidth, h = mDestHeight;
  const float lastX = float(w - 1), lastY = float(h - 1);
  dx = blobrip::FiniteOffset(dx);
  dy = blobrip::FiniteOffset(dy);
  blobrip::SampleAxis ax = blobrip::AxisOf(mAreaSample, dx, w), ay = blobrip::AxisOf(mAreaSample, dy, h);
  // Fold divides by the span and needs at least 1. Nearest sampling reaches that at 3 pixels (3 -
  // 2 = 1); an area sample can also fall short on a larger image when its margins eat up the
  // width.
  if (!(ax.span >= 1.0f) || !(ay.span >= 1.0f)) {
    if (!raiseSmallSpans) return false;
    // The raised axis keeps a span of exactly 1 in the middle of the image: at width 100 the
    // margin becomes (99 - 1) / 2 = 49. Only the axis that fell short is replaced.
    if (!(ax.span >= 1.0f)) ax = {(lastX - 1.0f) * 0.5f, 1.0f};
    if (!(ay.span >= 1.0f)) ay = {(lastY - 1.0f) * 0.5f, 1.0f};
  }
  place->x = blobrip::Fold(float(x) + dx, ax.span, ax.margin, lastX);
  place->y = blobrip::Fold(float(y) + dy, ay.span, ay.margin, lastY);
  place->marginX = ax.margin;
  place->marginY = ay.margin;
  return true;
}

[[gnu::always_inline]] inline Pix BlobRIP::Sample(const PixWorld* image, int width, int height,
                                                  const AreaResample* resample, const Place& place,
                                                  Pix outside) const {
  // Starting from the outside colour means that a null resampler, a null image or an index out of
  // bounds all return it.
  Pix c = outside;
  if (mAreaSample) {
    if (resample == nullptr) return c;
    // Places are pixel indices, and the half moves them to pixel centres: an unshifted pixel 7 is
    // passed as 7.5 with a margin of 0.5.
    resample->ResamplePix(float(place.x + 0.5), float(place.y + 0.5), place.marginX + 0.5f, place.marginY + 0.5f, c);
    return c;
  }
  if (image == nullptr) return c;
  const int column = blobrip::NearestIndex(place.x), row = blobrip::NearestIndex(place.y);
  // The fold keeps to the destination's bounds; a smaller source is read only where it has pixels.
  const int w = std::min(mDestWidth, width), h = std::min(mDestHeight, height);
  if (column < 0 || column >= w || row < 0 || row >= h) return c;
  return image->Line(row).pixels[column];
}

// Host lights take precedence over the pass's own light and leave its noise alone. With neither,
// the refracted colour stays unlit. The cut edge comes last and changes only alpha.
[[gnu::always_inline]] inline void BlobRIP::ShadePlaced(float g0, float g1, float g2, const Vector3& n, int32_t x,
                                                         int32_t y, const Place& place, Pix& out, float level, float m,
                                                         KRVLight& light) const {
  Pix c = Sample(mSource, mSourceWidth, mSourceHeight, mResample, place, kOutsideOpaque);
  if (mHostLights != nullptr) {
    blobrip::LightByHostLights(*mHostLights, c, n, x, y, m);
  } else if (light.Params().mLightOn) {
    const KRVLightParams& p = light.Params();
    // Fading raises ambient toward 1 while diffuse and specular go to 0. With m = 0.25 an ambient
    // of 0.4 becomes 0.4 * 0.75 + 0.25 = 0.55; at m = 1 the terms are exactly 1, 0 and 0.
    const float lit = 1.0f - m;
    blobrip::LightBySurface(light, c, n, x, y, mInvScaleX, mInvScaleY, p.mAmbient * lit + m, p.mDiffuse * lit,
                            p.mSpecular * lit);
  }
  if (mCutOut) CutOutEdge(c, g0, g1, g2, level);
  out = c;
}

[[gnu::always_inline]] inline void BlobRIP::ShadeCurrent(float g0, float g1, float g2, const Vector3& n, int32_t x,
                                                          int32_t y, const Pix& sourcePixel, Pix& out, float level,
                                                          float m, float kD, KRVLight& light) const {
  Place place;
  // The normal's x and y are the displacement: with positive factors, a surface higher on its left
  // has a positive n.x and reads from further right. If the destination is too small to fold into,
  // the pixel is neither refracted nor lit.
  if (!PlaceOf(x, y, n.x * mRefraction * mScaleX * kD, n.y * mRefraction * mScaleY * kD, false, &place)) {
    out = mCutOut ? Pix::Transparent : sourcePixel;
    return;
  }
  ShadePlaced(g0, g1, g2, n, x, y, place, out, level, m, light);
}

void BlobRIP::BlobRIPRender(const float* h0, const float* h1, const float* h2, int32_t x, int32_t y,
                            const Pix* sourcePixel, Pix* out, float zN, float kH, float kS, float m, float kD,
                            bool scaleCutOut) const {
  const float g0 = kH * *h0, g1 = kH * *h1, g2 = kH * *h2;
  const float level = CutOutLevel(kS, scaleCutOut);
  // The comparison is strict, so a height equal to the level keeps the pixel. Leaving here also
  // skips the lighting, so a dropped pixel takes no noise step.
  if (mCutOut && level > g0 && level > g1 && level > g2) {
    *out = Pix::Transparent;
    return;
  }
  // Slopes are differences from the pixel's own height, so equal heights give a normal along z and
  // no displacement, whatever zN's size.
  const Vector3 n = blobrip::UnitNormal({(g1 - g0) * mScaleX * kS, (g2 - g0) * mScaleY * kS, zN});
  ShadeCurrent(g0, g1, g2, n, x, y, *sourcePixel, *out, level, m, kD, *mLight);
}

void BlobRIP::BlobRIPRenderRow(const float* row, const float* above, int32_t y, int32_t first, int32_t end,
                               const Pix* source, Pix* out, float zN, float kH, float kS, float m, float kD,
                               bool scaleCutOut) const {
  RenderRow(row, above, nullptr, y, first, end, source, out, zN, kH, kS, m, kD, scaleCutOut);
}

void BlobRIP::BlobRIPRenderRowSides(const float* row, const float* side, const float* other, int32_t y,
                                    int32_t first, int32_t end, const Pix* source, Pix* out, float zN, float kH,
                                    float kS, float m, float kD, bool scaleCutOut) const {
  // The neighbour on the other line takes the role of above, while side replaces the previous
  // pixel of the row as h1.
  RenderRow(row, other, nullptr, y, first, end, source, out, zN, kH, kS, m, kD, scaleCutOut, side);
}

void BlobRIP::BlobRIPRenderRowDepths(const float* row, const float* above, const float* depths, int32_t y,
                                     int32_t first, int32_t end, const Pix* source, Pix* out, float kH, float kS,
                                     float m, float kD, bool scaleCutOut) const {
  // depths must not be null here: RenderRow would then use the 0 passed for zN as the depth of
  // every pixel.
  RenderRow(row, above, depths, y, first, end, source, out, 0.0f, kH, kS, m, kD, scaleCutOut);
}

void BlobRIP::RenderRow(const float* row, const float* above, const float* depths, int32_t y, int32_t first,
                        int32_t end, const Pix* source, Pix* out, float zN, float kH, float kS, float m, float kD,
                        bool scaleCutOut, const float* side) const {
  const float level = CutOutLevel(kS, scaleCutOut);
  // The shader, its light and the settings copied for the row: a pixel written could otherwise
  // be any float of theirs, and every pixel would read them all again.
  KRVLightParams params = mLight->Params();
  KRVLight light = *mLight;
  // Redirects the copied light to the local settings, so that neither refers to memory the output
  // might alias.
  light.mParams = &params;
  // This copy's mLight still points at the caller's light, which is why the shading steps take the
  // local light as an argument. Using mLight inside them would step the wrong seed.
  const BlobRIP shader = *this;
  blobrip::RowNormals normals;
  // Normals and places are held for one stretch at a time and indexed from its start, so they must
  // be formed again before each inner loop. The last stretch may be shorter.
  for (int32_t start = first; start < end; start += blobrip::RowNormals::kStretch) {
    const int32_t stop = std::min(end, start + blobrip::RowNormals::kStretch);
    normals.Form(row, above, start, stop, kH, mScaleX, mScaleY, kS, zN, depths, side);
    normals.Place(start, stop, y, mRefraction, mScaleX, mScaleY, kD, mAreaSample, mDestWidth, mDestHeight);
    for (int32_t x = start; x < stop; ++x) {
      // At x = 0 the pixel is its own neighbour, which makes the slope across zero. A range
      // starting later reads row[first - 1], so that height must be valid too.
      const float g1 = kH * (side != nullptr ? side[x] : row[x > 0 ? x - 1 : 0]);
      const float g0 = kH * row[x], g2 = kH * above[x];
      Pix shaded;
      const int32_t i = x - start;
      // The same test as in BlobRIPRender, made before any lighting, keeps the noise sequence
      // equal to that of the single-pixel path.
      if (mCutOut && level > g0 && level > g1 && level > g2)
        shaded = Pix::Transparent;
      else if (normals.Placed(i))
        shader.ShadePlaced(g0, g1, g2, normals.Normal(i), x, y, normals.PlaceOf(i), shaded, level, m, light);
      else
        shader.ShadeCurrent(g0, g1, g2,
                            normals.At(i, g0, g1, g2, mScaleX, mScaleY, kS, depths != nullptr ? depths[x] : zN), x,
                            y, source[x], shaded, level, m, kD, light);
      blobrip::StreamPixel(shaded, out + x);
    }
  }
  blobrip::EndStreaming();
  // Only the seed goes back to the shared light, so the next row continues the noise where this
  // one stopped. An empty range returns it unchanged.
  mLight->mSeed = light.mSeed;
}

void BlobRIP::BlobRIPRenderCompatibility(const float* h0, const float* h1, const float* h2, int32_t x, int32_t y,
                                         const Pix* sourcePixel, Pix* out, float zN, float kH, float kS, float m,
                                         float kD, bool invert, float fx, float fy, bool scaleCutOut) const {
  const float g0 = kH * *h0, g1 = kH * *h1, g2 = kH * *h2;
  const float level = CutOutLevel(kS, scaleCutOut);
  if (mCutOut && level > g0 && level > g1 && level > g2) {
    *out = Pix::Transparent;
    return;
  }
  // fx and fy shape only the slopes; the displacement below still uses the shader's own scales.
  Vector3 n = blobrip::UnitNormalInDouble({(g1 - g0) * fx * kS, (g2 - g0) * fy * kS, zN}, kCompatibilityZeroScale);
  Place place;
  if (!PlaceOf(x, y, n.x * mRefraction * mScaleX * kD, n.y * mRefraction * mScaleY * kD, false, &place)) {
    *out = mCutOut ? Pix::Transparent : *sourcePixel;
    return;
  }
  Pix c = Sample(mSource, mSourceWidth, mSourceHeight, mResample, place, kOutsideOpaque);
  // The flip must follow PlaceOf: it reverses the shading of the relief but leaves the refraction
  // as it was.
  if (invert) n = {-n.x, -n.y, n.z};
  const KRVLightParams& p = mLight->Params();
  Vector3 l = p.mLightVector;
  // Type 1 treats the vector as a position. A light at (10, 4, 5) seen from pixel (7, 4) gives the
  // direction (3, 0, 5) before scaling. Other types use the vector as stored.
  if (p.mLightType == 1)
    l = blobrip::UnitNormalInDouble({l.x - float(x), l.y - float(y), l.z}, kCompatibilityZeroScale);
  blobrip::LightByModelA(*mLight, c, n, l, m);
  if (mCutOut) CutOutEdge(c, g0, g1, g2, level);
  *out = c;
}

void BlobRIP::BlobRIPRenderDuruzududoCompatibility(const float* h0, const float* h1, const float* h2, int32_t x,
                                                   int32_t y, const Pix* sourcePixel, Pix* out, float zN, float kH,
                                                   float kS, float m, float kD, bool square, float fx,
                                                   float fy) const {
  const float g0 = kH * *h0, g1 = kH * *h1, g2 = kH * *h2;
  // Without a cut-out the level is 0 rather than unused, because the sign test on z below still
  // compares against it.
  const float level = mCutOut ? mCutOutLevel * kS : 0.0f;
  if (mCutOut && level > g0 && level > g1 && level > g2) {
    *out = Pix::Transparent;
    return;
  }
  // With zN = 2 the depth is 1 when square is set and 0.5 otherwise. A height under the level
  // turns the normal's z negative, which alters the lighting but not the displacement, since that
  // uses only x and y.
  float z = 0.25f * (square ? zN * zN : zN);
  if (level > g0) z = -z;
  const Vector3 n = blobrip::UnitNormalInDouble({(g1 - g0) * fx * kS, (g2 - g0) * fy * kS, z}, kDuruzududoZeroScale);
  Place place;
  if (!PlaceOf(x, y, n.x * mRefraction * mScaleX * kD, n.y * mRefraction * mScaleY * kD, false, &place)) {
    *out = mCutOut ? Pix::Transparent : *sourcePixel;
    return;
  }
  Pix c = Sample(mSource, mSourceWidth, mSourceHeight, mResample, place, kOutsideOpaque);
  // Here type 1 only scales the vector to unit length; the pixel's position does not enter.
  const KRVLightParams& p = mLight->Params();
  const Vector3 l =
      p.mLightType == 1 ? blobrip::UnitNormalInDouble(p.mLightVector, kDuruzududoZeroScale) : p.mLightVector;
  blobrip::LightByModelA(*mLight, c, n, l, m);
  if (mCutOut) CutOutEdge(c, g0, g1, g2, level);
  *out = c;
}

void BlobRIP::BlobRIPTransitionRender(const float* h0, const float* h1, const float* h2, int32_t x, int32_t y,
                                      const Pix* outgoing, const Pix* incoming, Pix* out, float zN) const {
  const float progress = *h0;
  // A progress that is not a number has not started.
  if (!(progress >= kLeastTransitionHeight)) {
    *out = *outgoing;
    return;
  }
  if (progress >= 1.0f) {
    *out = *incoming;
    return;
  }
  const Vector3 n = blobrip::UnitNormal({(*h1 - progress) * mScaleX, (*h2 - progress) * mScaleY, zN});
  Place place;
  // The result can be ignored because raising small spans makes PlaceOf succeed every time, so
  // place is always filled.
  PlaceOf(x, y, n.x * mRefraction * mScaleX, n.y * mRefraction * mScaleY, true, &place);
  // Outside pixels are transparent here, not black as in the bump shaders, so they mix as empty.
  const Pix a = Sample(mSource, mSourceWidth, mSourceHeight, mResample, place, Pix::Transparent);
  const Pix b = Sample(mSource2, mSource2Width, mSource2Height, mResample2, place, Pix::Transparent);
  Pix c;
  // Integer channels add a half before truncating: 10 to 20 at progress 0.25 gives 12.5, stored as
  // 13. Float channels keep the exact mix.
  const auto mix = [progress](auto from, auto to) {
    const float v = float(from) + (float(to) - float(from)) * progress;
    if constexpr (PixelTraits<Pix>::kIsInteger)
      return decltype(from)(v + 0.5f);
    else
      return v;
  };
  c.alpha = mix(a.alpha, b.alpha);
  c.red = mix(a.red, b.red);
  c.green = mix(a.green, b.green);
  c.blue = mix(a.blue, b.blue);
  const KRVLightParams& p = mLight->Params();
  if (p.mLightOn) {
    // Integer builds divide the stored ambient by the step count of their depth, so 16384 with a
    // white of 255 means 0.5. Float builds take the value as it stands.
    const float ambient = PixelTraits<Pix>::kIsInteger
                              ? float(p.mAmbientFixed) / float(PixelTraits<Pix>::kWhite == 255 ? 32768 : 8192)
                              : float(p.mAmbientFixed);
    blobrip::LightBySurface(*mLight, c, n, x, y, mInvScaleX, mInvScaleY, ambient, p.mDiffuse, p.mSpecular);
  }
  *out = c;
}
