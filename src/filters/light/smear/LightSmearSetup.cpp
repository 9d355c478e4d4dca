/*
 * Extracts the light that a later blur smears. The renderer's constructor turns the filter's
 * controls into pixel units and stores them in the shared parameter object, so it must run before
 * anything reads those fields. Rendering optionally softens the source into the destination first,
 * then a row pass thresholds each pixel, optionally boosts it by a halo curve and fades its alpha
 * with distance from the light's centre.
 */
#include "filters/light/smear/LightSmearSetup.h"

#include <algorithm>
#include <cmath>

#include "host/Host.h"
#include "image/BuildPixel.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/convolve/PointConvolutions.h"
#include "shell/FilterShell.h"

namespace lightsmear {

namespace {

constexpr double kRadiusMax = 1e9, kRadiusMin = 1e-10;
// Keeps the falloff's divisor positive at the smallest radius.
constexpr double kFloatEpsilon = 1.1920928955078125e-07;
constexpr float kWhite = float(BuildTraits::kWhite);

// The halo curve of an alpha in 0 .. 1: 0 at both ends, 1 at one half.
inline float HaloCurve(float a) { return a < 0.5f ? 2.0f * a : 1.0f - 4.0f * (a - 0.5f) * (a - 0.5f); }

// A colour boosted by the halo, at most white (a product that is not a number gives white).
inline float Boost(float premultiplied, float halo) {
  const float boosted = premultiplied * 2.0f * halo;
  return std::isnan(boosted) ? kWhite : std::min(boosted, kWhite);
}

// The premultiplied channel of the build.
inline float Premultiply(uint32_t colour, uint32_t alpha) {
  if constexpr (BuildTraits::kWhiteLevel == 255) {
    // Rounded division by 255 without a divide: colour 200 at alpha 128 gives 25728, then 100, and
    // 255 at 255 stays 255.
    const uint32_t product = colour * alpha + 128;
    return float((product + (product >> 8)) >> 8);
  } else {
    // Divides by 32768 and truncates, unlike the rounding branch above.
    return float((colour * alpha) >> 15);
  }
}

// A result in channel units: rounded and kept in 0 .. white in the integer builds.
inline BuildTraits::Channel ToChannel(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    // A value that is not a number fails the comparison and becomes 0; the conversion to an
    // integer channel would be undefined for it. Adding 0.5 then makes the truncation round to
    // nearest.
    const float kept = v >= 0.0f ? std::min(v, kWhite) : 0.0f;
    return BuildTraits::Channel(kept + 0.5f);
  } else {
    return v;
  }
}

}  // namespace

LightSmearSetupParams::LightSmearSetupParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest) {}

LightSmearSetupParams::LightSmearSetupParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

LightSmearSetupRenderer::LightSmearSetupRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                 const PixWorld& dest, LightSmearSetupParams& params,
                                                 float fieldAspectY)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  const bool hasImage = dest.GetBaseAddress() != nullptr;
  const float w = hasImage ? float(dest.GetWidth()) : 0.0f, h = hasImage ? float(dest.GetHeight()) : 0.0f;
  const float sx = params.ScaleX(), sy = params.ScaleY(), fy = fieldAspectY;
  // Brings the 0 to 255 control to the build's scale: 51 becomes a fifth of white.
  params.mThreshold = keyFrame.GetParamValue(kThresholdID).Float() / 255.0f * kWhite;
  params.mHaloAlpha = keyFrame.GetParamValue(kHaloAlphaID).Int() != 0;
  params.mCenterX = w * keyFrame.GetParamValue(kLightPositionXID).Float() * sx;
  params.mCenterY = h * keyFrame.GetParamValue(kLightPositionYID).Float() * sy;
  // At a downsample factor of 1 each neighbour weighs 0.15625, which leaves 0.375 for the centre
  // pixel.
  params.mHaloBlurWeight = params.mHaloAlpha ? 10.0f * params.mDownsampleX * 0.015625f : 0.0f;

  const double focus = keyFrame.GetParamValue(kLightFocusID).Float();
  double radius = kRadiusMax;
  // A focus of 0 keeps the largest radius and avoids the division. On a 1920 x 1080 image with a
  // field aspect of 1, focus 50 gives 540 and focus 25 gives 1620; focus 100 gives 0, which is
  // raised to the minimum.
  if (focus != 0.0) {
    radius = (100.0 / focus - 1.0) * 0.5 * double(std::min(w, h / fy));
    if (radius > kRadiusMax) radius = kRadiusMax;
    if (radius < kRadiusMin) radius = kRadiusMin;
  }
  // Scales by the diagonal of one pixel step, so with all scales at 1 a radius of 540 becomes
  // about 763.7.
  params.mRadius = radius * double(std::sqrt(sx * sx + sy * sy * fy * fy));
}

void LightSmearSetupRenderer::Render() {
  Host* host = GetHost();
  if (mParams.mHaloAlpha) {
    const float w = mParams.mHaloBlurWeight;
    FivePointConvolutionParams cross;
    cross.mode = 0;
    cross.premultiplied = false;
    cross.weightTop = cross.weightLeft = cross.weightRight = cross.weightBottom = w;
    // The five weights add up to 1, so flat areas keep their level.
    cross.weightCentre = 1.0f - 4.0f * w;
    FivePointConvolution::Render(host, mSource, mDest, cross);
  }
  // A stop leaves dest without the extraction, possibly holding only the softened image.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  // After the softening the pass works in place on dest. That holds because each output pixel
  // depends only on the input pixel at the same position.
  const PixWorld& input = mParams.mHaloAlpha ? mDest : mSource;
  GenericXYProcess process(host, &input, &mDest, false, 0);
  LightSmearSetupPass pass(host, &input, &mDest, &mParams);
  process.Process(pass, kModeRowBlocks);
}

void LightSmearSetupPass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView in = UprightPixels(*mSource);
  const ImageView out = UprightPixels(*mDestination);
  // The base fits the input to the destination's size (transparent beyond its pixels).
  if (!in.HasPixels() || !out.HasPixels() || in.width < out.width || in.height < out.height) return;
  const LightSmearSetupParams& p = *mParams;
  // Only the block's top and bottom are used; each row is processed over its full width.
  const long top = std::max<long>(block.top, 0), bottom = std::min<long>(block.bottom, out.height);
  const long width = out.width;
  const float sx = p.ScaleX(), sy = p.ScaleY();
  // The fade reaches 0 at twice the radius: with radius 100, a distance of 50 gives t 0.25 and
  // keeps three quarters of the alpha.
  const double divisor = 2.0 * p.mRadius + kFloatEpsilon;
  for (long y = top; y < bottom; ++y) {
    Pix* row = out.PixelRow<Pix>(y);
    const Pix* source = in.PixelRow<Pix>(y);
    const float dy = float(y) * sy - p.mCenterY;
    for (long x = 0; x < width; ++x) {
      // Copied before the write, since source and row may be the same memory.
      const Pix pixel = source[x];
      float a, pr, pg, pb;
      if constexpr (BuildTraits::kIsInteger) {
        a = float(pixel.alpha);
        pr = Premultiply(pixel.red, pixel.alpha);
        pg = Premultiply(pixel.green, pixel.alpha);
        pb = Premultiply(pixel.blue, pixel.alpha);
      } else {
        a = pixel.alpha;
        pr = pixel.red * a;
        pg = pixel.green * a;
        pb = pixel.blue * a;
      }
      // The threshold sees the colours before the halo's boost.
      const float luma = 0.299f * pr + 0.587f * pg + 0.114f * pb;
      float halo = a, r = pr, g = pg, b = pb;
      if (p.mHaloAlpha) {
        // An alpha at a quarter of white gives 0.5, so the boost factor is 1; at half it is 2.
        // Full alpha gives 0, so opaque interiors go dark and partly transparent edges shine.
        const float curve = HaloCurve(a / kWhite);
        r = Boost(pr, curve);
        g = Boost(pg, curve);
        b = Boost(pb, curve);
        halo = curve * kWhite;
      }
      // The comparison is strict: a luma equal to the threshold passes, and a threshold of 0
      // removes nothing.
      if (p.mThreshold > luma) halo = r = g = b = 0.0f;
      const float dx = float(x) * sx - p.mCenterX;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float t = float(double(d) / divisor);
      float alpha = 0.0f;
      // Written as a negation so that a t that is not a number enters the branch, where the test
      // on v turns it into 0.
      if (!(t > 1.0f)) {
        const float v = (1.0f - t) * halo;
        alpha = v >= 0.0f ? std::min(v, kWhite) : 0.0f;
      }
      Pix result;
      // Only the alpha carries the fade; the colours stay premultiplied by the original alpha.
      result.alpha = ToChannel(alpha);
      result.red = ToChannel(r);
      result.green = ToChannel(g);
      result.blue = ToChannel(b);
      row[x] = result;
    }
  }
}

}  // namespace lightsmear
