/*
 * Renders light rays by drawing one bilinear sample of the source for each destination pixel.
 * Construction turns the key-frame values into a LightRaysParams snapshot, whose scales must
 * already be set because the centre, layer size and radius are derived from them. Render then runs
 * a pass over blocks of rows, and the pass picks a row loop specialised for the ring shape and for
 * chooser use. That loop works through a row in chunks, first computing all sample points and
 * weights into arrays, then sampling and writing pixels; radial rows without a chooser may go to a
 * 512-bit routine instead.
 */
#include "filters/light/lightrays/KRVLightRaysRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/common/ChooserWeight.h"
#include "filters/light/lightrays/LightRaysWideRows.h"
#include "host/Host.h"
#include "image/PixWorldAccessor.h"
#include "image/PixelConvert.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/blend/RowStreaming.h"
#include "pixelops/channel/UprightRows.h"
#include "platform/cpu/CpuFeatures.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
#include <smmintrin.h>
#endif

namespace LightRaysFilterNS {

namespace {

using Channel = BuildTraits::Channel;
constexpr float kWhite = float(kBuildWhiteLevel);
constexpr int kPollRows = 16;

// The ray alpha k x a x intensity, held inside 0..white before any conversion (a NaN pull
// factor gives a transparent pixel). False for a transparent pixel.
bool RayAlpha(float i, Channel& alpha) {
  // Written as a negated >= so that a NaN fails here too; a plain i < 0 test would let it through
  // to the conversion below.
  if (!(i >= 0.0f)) return false;
  // The comparison with white comes before the cast because converting an out-of-range float to an
  // integer is undefined. The cast drops the fraction: 200.9 becomes 200.
  if constexpr (BuildTraits::kIsInteger) alpha = i >= kWhite ? Channel(kBuildWhiteLevel) : Channel(i);
  else alpha = std::min(i, 1.0f);
  return true;
}

}  // namespace

// Keeps references to the images and the params, so all three must outlive the renderer. The
// chooser fields are not read here, only once the pass runs.
KRVLightRaysRenderer::KRVLightRaysRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                           const PixWorld& dest, LightRaysParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  LightRaysParams& p = mParams;
  // Without a destination image both sizes are 0, which carries through to a radius of 0 and so to
  // the clearing branch of Render.
  const float w = dest.GetImage() ? float(dest.GetWidth()) : 0.0f;
  const float h = dest.GetImage() ? float(dest.GetHeight()) : 0.0f;
  const float radius = value(kRadiusID).Float();
  const float theta = -value(kDirectionID).Float() * kPi180;
  const float cxp = w * value(kCenterID).Float(), cyp = h * value(kCenterYID).Float();
  p.mShape = value(kShapeID).Int();
  p.mUndistort = value(kUndistortID).Float() / 100.0f;
  p.mLayerWidth = TruncateToInt32(double(w * p.mInverseScaleX));
  p.mLayerHeight = TruncateToInt32(double(h * p.mInverseScaleY));
  p.mCenterX = cxp * p.mInverseScaleX;
  p.mCenterY = cyp * p.mInverseScaleY;
  const float c = std::cos(theta), s = std::sin(theta);
  p.mRotation[0] = double(c);
  p.mRotation[1] = -double(s);
  p.mRotation[2] = double(s);
  p.mRotation[3] = double(c);
  // The squares summed in 64 bits: a wide layer at pixel aspect 2 passes 2^31 alone.
  const int64_t wl = p.mLayerWidth, hl = p.mLayerHeight;
  // Half the layer's diagonal times an eighth of the "Radius" value. For a 1920 x 1080 layer the
  // half diagonal is about 1101.5, so a value of 0.4 gives a radius of about 55.1.
  p.mRadius = float(std::sqrt(double(float(hl * hl + wl * wl) * 0.25f)) * double(radius) * 0.125);
  // Added to every pixel's distance, which caps the pull: at a "Center Area" of 0.5 the factor at
  // the centre is about 2. The small constant keeps the divisor above zero when the control is 0.
  p.mCenterArea = value(kCenterAreaID).Float() * p.mRadius + 0.00001f;
  p.mColour = PixelConvert::Pixel<Pix, Pix32>(value(kColorID).Colour());
  p.mIntensity = value(kIntensityID).Float();
  p.mColourFromSource = value(kColorFromSourceID).Int();
}

void KRVLightRaysRenderer::Render() {
  if (mParams.mRadius == 0.0f) {
    const ShortRect all = mDest.Box();
    mDest.Fill(all, Pix::Transparent);
    return;
  }
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  LightRaysPass pass(host, &mSource, &mDest, &mParams);
  process.Process(pass, kModeRowBlocks);
}

// Only the block's top and bottom are used and rows are written at full width, so blocks sharing a
// row would both write all of it.
void LightRaysPass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView out = UprightPixels(*mDestination);
  if (!out.HasPixels()) return;
  const long top = std::max<long>(block.top, 0), bottom = std::min<long>(block.bottom, out.height);
  // Shape and chooser use hold for the whole pass, so they are settled here as template arguments
  // and cost no test per pixel. Any shape other than radial counts as rectangular.
  const bool rectangular = mParams->mShape != kShapeRadial;
  const bool chooser = mParams->mChooserOnUndistort || mParams->mChooserOnIntensity;
  if (rectangular) chooser ? RenderRows<true, true>(top, bottom) : RenderRows<true, false>(top, bottom);
  else chooser ? RenderRows<false, true>(top, bottom) : RenderRows<false, false>(top, bottom);
}

namespace {

constexpr long kChunk = 256;

// A sample point in 24.8 fixed point as the sampler forms it (truncated, saturated, NaN at 0),
// in a form the row loops vectorise.
int32_t Fixed(float v) {
  // 3.5 becomes 896. Truncation is toward zero, so a point less than 1/256 pixel left of the image
  // still lands on 0.
  float f = v * 256.0f;
  f = f == f ? f : 0.0f;
  // 2147483520 is the largest float below 2^31; the limits keep the cast defined for far-off
  // points.
  f = f < -2147483648.0f ? -2147483648.0f : (f >= 2147483520.0f ? 2147483520.0f : f);
  return int32_t(f);
}

// One chunk of a row: per pixel the chooser weight, the pull factor, the sample point and its
// four bilinear weights in the sampler's 256ths.
struct Chunk {
  // blend is how far the sample point moves back from the pulled point to the pixel itself: 0
  // leaves it fully pulled, 1 samples the pixel in place.
  float weight[kChunk], pull[kChunk], blend[kChunk];
  int32_t h[kChunk], v[kChunk];
  float w0[kChunk], w1[kChunk], w2[kChunk], w3[kChunk];
};

// Plain bilinear of all four channels: inside the image the four neighbours summed in a vector
// in the sampler's order (the same sums), at the edges and beyond by the sampler itself.
struct RaySampler {
  PixWorldAccessor accessor;
  ImageView view;

  Pix At(const Chunk& c, long j) const {
#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
    // The shift rounds down, so a fixed-point value of -1 gives pixel -1, fails the range test and
    // goes to the accessor.
    const long h = c.h[j] >> 8, v = c.v[j] >> 8;
    // The right and lower neighbours are read as well, so the last column and row are excluded
    // here.
    if (h >= 0 && v >= 0 && h + 1 < view.width && v + 1 < view.height) {
      const float* top = reinterpret_cast<const float*>(view.Row(v)) + 4 * h;
      const float* below = reinterpret_cast<const float*>(view.Row(v + 1)) + 4 * h;
      __m128 sum = _mm_mul_ps(_mm_set1_ps(c.w0[j]), _mm_loadu_ps(top));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(c.w1[j]), _mm_loadu_ps(top + 4)));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(c.w2[j]), _mm_loadu_ps(below)));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(c.w3[j]), _mm_loadu_ps(below + 4)));
      Pix p;
      // Stores all four channels at once, which relies on alpha being the first of four adjacent
      // floats in Pix.
      _mm_storeu_ps(&p.alpha, sum);
      return p;
    }
#endif
    return accessor.PixelNoAlphaPremult(Fixed24Point{c.v[j], c.h[j]});
  }
};

}  // namespace

// Expects top and bottom already clipped to the image. If the host asks to stop, it returns at
// once and the remaining rows keep their old contents.
template <bool kRectangular, bool kChooser>
void LightRaysPass::RenderRows(long top, long bottom) {
  const LightRaysParams& p = *mParams;
  const ImageView out = UprightPixels(*mDestination);
  const RaySampler source{PixWorldAccessor(*mSource), UprightPixels(*mSource)};
  const float ix = p.mInverseScaleX, iy = p.mInverseScaleY, sx = p.mScaleX, sy = p.mScaleY;
  const float cx = p.mCenterX, cy = p.mCenterY, r = p.mRadius, area = p.mCenterArea;
  const double c = p.mRotation[0], ms = p.mRotation[1], sn = p.mRotation[2];
  const double u0 = p.mUndistort;
  // The control acts through its cube, so 50 percent moves the sample only 0.125 of the way back
  // to the pixel.
  const float t0 = float(u0 * u0 * u0);
  const bool fromSource = p.mColourFromSource != 0;
  const float intensity = p.mIntensity;
  const Pix colour = p.mColour;
#if defined(KRV_BUILD_FLOAT)
  const bool wide = !kRectangular && !kChooser && CpuHasAvx512();
  // A large frame's rows are not read again before the pass ends: fetching their old lines
  // into the caches first would double the traffic of writing them.
  const bool stream = size_t(out.height) * size_t(out.width) * sizeof(Pix) >= RowStreaming::kStreamingBytes;
#endif
  Chunk chunk;
  for (long y = top; y < bottom; ++y) {
    if (mHost != nullptr && y % kPollRows == 0 && mHost->ProgressReport(0, 0, true)) return;
    Pix* row = out.PixelRow<Pix>(y);
#if defined(KRV_BUILD_FLOAT)
    if (wide) {
      RenderRadialRowWide(p, source.accessor, source.view, t0, y, out.width, row, stream);
      continue;
    }
#endif
    const familychooser::ChooserWeightRow weights(p.mChooserMap, int(y));
    const float py = float(y) * iy - cy;
    for (long left = 0; left < out.width; left += kChunk) {
      const int32_t n = int32_t(std::min(kChunk, out.width - left)), first = int32_t(left);
      for (int32_t j = 0; j < n; ++j) {
        // Defaults that stand when the chooser is unused, has no map or does not act on
        // "Undistort".
        chunk.weight[j] = 0.0f;
        chunk.blend[j] = t0;
      }
      if constexpr (kChooser) {
        for (int32_t j = 0; j < n; ++j) {
          if (p.mChooserMap != nullptr) chunk.weight[j] = weights.At(first + j);
          if (p.mChooserOnUndistort) {
            // Weight 1 keeps the control's value and weight 0 gives 1, which leaves the pixel
            // undistorted. With u0 = 0.2 and weight 0.5, u is 0.6 and the blend 0.216.
            const double u = u0 + (1.0 - u0) * (1.0 - double(chunk.weight[j]));
            chunk.blend[j] = float(u * u * u);
          }
        }
      }
      for (int32_t j = 0; j < n; ++j) {
        const float x = float(first + j);
        const float px = x * ix - cx;
        float d;
        if constexpr (kRectangular) {
          // The offset is rotated by "Direction", and the larger of the two absolute coordinates
          // serves as distance, so lines of equal pull are squares instead of circles.
          const float rx = float(double(px) * c + double(py) * ms);
          const float ry = float(double(px) * sn + double(py) * c);
          d = std::max(std::fabs(rx), std::fabs(ry)) + area;
        } else {
          d = std::sqrt(px * px + py * py) + area;
        }
        const float k = r / d;
        // Pulls in unscaled layer coordinates, then scales back to destination pixels. With scales
        // of 1, a centre at 100, radius 50 and area 25, a pixel at 200 on the centre's row has d =
        // 125 and k = 0.4, so it samples at 140.
        const float qx = (k * px + cx) * sx, qy = (k * py + cy) * sy;
        chunk.pull[j] = k;
        const int32_t fh = Fixed(qx + (x - qx) * chunk.blend[j]);
        const int32_t fv = Fixed(qy + (float(y) - qy) * chunk.blend[j]);
        chunk.h[j] = fh;
        chunk.v[j] = fv;
        // The four weights always total 256 because dd cancels out. For ax = 128 and ay = 64, dd
        // is 32 and the weights are 96, 96, 32 and 32.
        const int32_t ax = fh & 0xFF, ay = fv & 0xFF, dd = (ax * ay) >> 8;
        chunk.w0[j] = float(256 - ax - ay + dd) * 0.00390625f;
        chunk.w1[j] = float(ax - dd) * 0.00390625f;
        chunk.w2[j] = float(ay - dd) * 0.00390625f;
        chunk.w3[j] = float(dd) * 0.00390625f;
      }
      for (int32_t j = 0; j < n; ++j) {
        const Pix s = source.At(chunk, j);
        const float a = float(s.alpha);
        float i = chunk.pull[j] * a * intensity;
        if constexpr (kChooser) {
          if (p.mChooserOnIntensity) {
            // Clamped before mixing, so a large pull cannot outweigh the chooser: in the float
            // build a = 0.5, i = 3 and weight 0.5 give 0.75. Weight 0 keeps the sample's own
            // alpha.
            const float ci = std::clamp(i, 0.0f, kWhite);
            i = a + (ci - a) * chunk.weight[j];
          }
        }
        Channel alpha;
        Pix o = Pix::Transparent;
        // A negative or NaN sample alpha leaves the pixel transparent. alpha is read only after
        // RayAlpha has returned true and set it.
        if (a >= 0.0f && RayAlpha(i, alpha)) {
          o = fromSource ? s : colour;
          o.alpha = alpha;
        }
        row[first + j] = o;
      }
    }
  }
}

}  // namespace LightRaysFilterNS
