/*
 * Turns zoom, falloff and centre into tap scales and weights, then blurs along lines through the
 * centre in a cascade of passes. Render runs the setup first, because the tap count, the plan and
 * the per-pass gain derive from it. Each pass then fills its scales and weights in the shared
 * ZoomBlurParams before ZoomBlurPass reads them through a reference, so those values must not
 * change while a pass is running.
 */
#include "filters/blur/zoomblur/ZoomBlurRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "filters/blur/common/MultiPassTaps.h"
#include "filters/blur/common/SamplePlan.h"
#include "params/BaseKeyFrame.h"
#include "host/Host.h"

namespace ZoomBlurFilterNS {

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr float kLn2 = 0.6931472f;
constexpr int kHighQuality = 2;
// The exponent of a zoom of 0, which still has a direction.
constexpr float kNoZoom = 1e-5f;

}  // namespace

ZoomBlurRenderer::ZoomBlurRenderer(Host* host, BaseKeyFrame& keyFrame, ZoomBlurParams& params)
    : BaseRenderer(host, keyFrame), mParams(params) {}

void ZoomBlurRenderer::SetupZoomParams(const PixWorld& dest, bool exponentFalloff, float zoomCap) {
  BaseKeyFrame& keys = GetKeyFrame();
  const float w = float(dest.GetWidth()), h = float(dest.GetHeight());
  float z0 = 0.01f * keys.GetParamValue(kZoomID).Float();
  if (z0 == 0.0f) z0 = kNoZoom;
  const float falloff = keys.GetParamValue(kFalloffID).Float();
  mParams.mKind = keys.GetParamValue(kKindID).Int();
  const bool smear = mParams.mKind != kKindBlur;
  float cx = keys.GetParamValue(kCenterXID).Float() * w;
  float cy = keys.GetParamValue(kCenterYID).Float() * h;
  // A centre that is not finite gives the taps no line to lie on: no smear, about the middle.
  const bool centreFinite = std::isfinite(cx) && std::isfinite(cy);
  if (!centreFinite) {
    cx = 0.5f * w;
    cy = 0.5f * h;
  }
  // Without a host nobody asks for a draft: the render is at full quality.
  Host* host = GetHost();
  mParams.mInterpolation = keys.GetParamValue(kInterpolationID).Int();
  // A draft falls back to nearest sampling, whatever the key frame asks for.
  if (host != nullptr && host->GetQuality() != kHighQuality) mParams.mInterpolation = 0;
  mParams.mGain = keys.GetParamValue(kGainID).Float();
  if (keys.GetParamValue(kGainTimesFourID).Int() != 0) mParams.mGain *= 4.0f;
  mParams.mColourStyle = keys.GetParamValue(kColourStyleID).Int() == 1;

  // The reach: from the centre to the farthest edge along either axis, full-resolution units.
  const float xf = mParams.FactorX(), yf = mParams.FactorY();
  // With the centre at a quarter of a 1000 pixel width and a factor of 1, the horizontal reach is
  // 750.
  const float reach = std::max(std::max(cx, w - cx) * xf, std::max(cy, h - cy) * yf);
  mParams.mCenterOffsetX = float((double(cx) - 0.5 * w) * xf);
  mParams.mCenterOffsetY = float((double(cy) - 0.5 * h) * yf);

  // Zoom 100 gives a scale of 2. Zoom -100 gives 0.5 for a smear, which trails the other way, but
  // 2 again for a blur, which covers both sides anyway.
  auto zoomScale = [smear](float exponent) { return std::exp2(smear ? exponent : std::fabs(exponent)); };
  // A zoom that is not finite smears as a zoom of 0: every tap at the pixel itself.
  float z = zoomScale(centreFinite && std::isfinite(z0) ? z0 : kNoZoom);
  const double zd = z, r = reach;
  // Based on the farthest sample, so that neighbouring taps lie about one unit apart there: z = 2
  // and a reach of 500 give 1 + 1/1000 = 1.001.
  mParams.mTapRatio = float(z < 1.0f ? 1.0 / (1.0 + zd / r) : 1.0 + 1.0 / (zd * r));

  double falloffScale = 0.0;
  if (smear) {
    if (!exponentFalloff) {
      const float m = 0.01f * falloff;
      // M is kept on the same side of 1 as z, so that the weights fall along the smear: falloff 50
      // gives 0.5 below 1 and 2 above. Falloff 100 would give exactly 1, whose logarithm is 0; the
      // nudged value is still so close that PreparePass makes the pass a copy.
      if (z < 1.0f) {
        falloffScale = m == 0.0f ? FLT_MIN : (m == 1.0f ? 0.99999f : m);
      } else {
        const float inverse = m == 0.0f ? FLT_MAX : 1.0f / m;
        falloffScale = inverse == 1.0f ? 1.00001f : inverse;
      }
    } else {
      // For z = 2 and falloff 50 the power is 2 squared, 4, which the next line turns into 2, or
      // 1.75 in the colour style.
      double e = falloff > 0.001f ? std::pow(zd, 200.0 / double(falloff) - 2.0) : (z < 1.0f ? 1e-5 : 1.7014117e+38);
      e = mParams.mColourStyle ? (e + 3.0) * 0.25 : (e + 2.0) / 3.0;
      falloffScale = e;
      // The cap comes last: the tap ratio and the falloff scale above were worked out from the
      // uncapped zoom.
      z = std::min(z, 2.0f * zoomCap);
    }
    // Kept a positive float (NaN included).
    falloffScale = falloffScale >= double(FLT_MIN) ? std::min(falloffScale, double(FLT_MAX)) : double(FLT_MIN);
  }
  // FillTapScales and PreparePass take 0 to mean a blur, so a smear must never store 0 here.
  mParams.mFalloffScale = float(falloffScale);
  mParams.mZoomScale = z;
}

int32_t ZoomBlurRenderer::WantedTapCount() const {
  // Both logarithms have the same sign, so the quotient is positive for zooms below 1 too. A z of
  // 2 with a ratio of 1.001 gives about 693.
  return blurfamily::SaturatingCount(std::log(mParams.mZoomScale) / std::log(mParams.mTapRatio));
}

void ZoomBlurRenderer::Render(const PixWorld& source, const PixWorld& dest, bool premultiplied, bool exponentFalloff,
                              float zoomCap) {
  SetupZoomParams(dest, exponentFalloff, zoomCap);
  mParams.mPremultiplied = premultiplied;
  const blurfamily::SamplePlan plan = blurfamily::PlanSamplePasses(WantedTapCount());
  const float g = blurfamily::PerPassGain(mParams.mGain, plan.PassTotal());
  // Scales multiply from pass to pass, so their logarithms add up; the plan therefore divides ln
  // z, and each step is turned back into a ratio with exp.
  const std::array<float, 1> extent = {std::log(mParams.mZoomScale)};
  blurfamily::RunSamplePlan(plan, extent, source, dest,
                            [&](const PixWorld& read, const PixWorld& write, int n, const std::array<float, 1>& step) {
                              FillTapScales(n, step[0]);
                              RenderOneZoomPass(read, write, n, std::exp(step[0]), g);
                            });
}

void ZoomBlurRenderer::FillTapScales(int n, float l) {
  // With n = 3 and l = ln 2, a smear gets the scales 1, 0.5 and 0.25, a blur 2, 1 and 0.5.
  const float q = std::exp(-l);
  // A smear starts at the pixel; a blur is centred on it in the logarithm of the scale.
  float scale = mParams.mFalloffScale > 0.0f ? 1.0f : std::exp(0.5f * float(n - 1) * l);
  for (int i = 0; i < n && i < kMaxPassTaps; ++i) {
    mParams.mTapScales[size_t(i)] = scale;
    scale *= q;
  }
}

void ZoomBlurRenderer::PreparePass() {
  const int n = std::min(mParams.mPassTaps, kMaxPassTaps);
  const float m = mParams.mFalloffScale;
  const float lambda = m > 0.0f ? std::log(m) : -1e8f;
  mParams.mPassIsCopy = n <= 0 || std::fabs(mParams.mPassRatio - 1.0f) < 1e-4f || std::fabs(lambda) < 0.001f;
  // The weights are left as they were, so RenderBlock has to test the copy flag before it uses
  // them.
  if (mParams.mPassIsCopy) return;
  auto& weights = mParams.mTapWeights;
  const float g = mParams.mPassGain;
  if (m > 0.0f) {
    // Halves each time the scale moves by a factor of M over the whole cascade.
    const float perTap = std::log(mParams.mPassRatio) * kLn2 / (lambda + kFloatEpsilon);
    // The sum has to be complete before any weight is divided by it. With a ratio of 2 and M = 2
    // the raw weights 1, 0.5 and 0.25 add up to 1.75 and become about 0.57, 0.29 and 0.14, times
    // the gain.
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += weights[size_t(i)] = std::exp(-float(i) * perTap);
    for (int i = 0; i < n; ++i) weights[size_t(i)] = weights[size_t(i)] / (sum + kFloatEpsilon) * g;
  } else {
    for (int i = 0; i < n; ++i) weights[size_t(i)] = g / (float(n) + kFloatEpsilon);
  }
}

void ZoomBlurRenderer::RenderOneZoomPass(const PixWorld& read, const PixWorld& write, int n, float ratio, float g) {
  Host* host = GetHost();
  // Stopping here leaves the image to be written untouched by this pass.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  // PreparePass takes its input from these three fields, so they are set before it is called.
  mParams.mPassTaps = n;
  mParams.mPassRatio = ratio;
  mParams.mPassGain = g;
  PreparePass();
  GenericXYProcess process(host, &read, &write, false, 0);
  ZoomBlurPass pass(host, &read, &write, mParams);
  process.Process(pass, kModeRowBlocks);
}

void ZoomBlurPass::RenderBlock(ShortRect& block, int32_t) {
  const blurfamily::TapReader reader(*mSource);
  const ImageView out = UprightPixels(*mDestination);
  if (reader.Empty() || !out.HasPixels()) return;
  const ZoomBlurParams& p = mParams;
  const long width = out.width, height = out.height;
  const long top = std::max<long>(block.top, 0), bottom = std::min<long>(block.bottom, height);
  const int n = std::min(p.mPassTaps, kMaxPassTaps);
  // The centre in pixels of the image.
  const float cx = 0.5f * float(width) + p.mCenterOffsetX / p.FactorX();
  // Dividing by the factor undoes the setup's conversion: at 2 units per pixel, an offset of 100
  // is 50 pixels.
  const float cy = 0.5f * float(height) + p.mCenterOffsetY / p.FactorY();
  if (p.mPassIsCopy) {
    blurfamily::CopyRowsWithGain(mHost, reader, out, top, bottom, p.mPassGain);
    return;
  }
  // The sampling mode is picked once per block as a type, which keeps the choice out of the tap
  // loop.
  blurfamily::WithTapSampling(p.mInterpolation == 1, p.mPremultiplied, [&](auto sampling) {
    using S = decltype(sampling);
    blurfamily::ForEachPixelInTiles(mHost, top, bottom, width, [&](long x, long y) {
      const float dx = float(x) - cx, dy = float(y) - cy;
      blurfamily::TapSums sums = blurfamily::TapSums::Start();
      for (int i = 0; i < n; ++i) {
        // Scale 1 reads the pixel itself: 40 pixels from the centre, a scale of 0.5 reads at 20
        // and a scale of 2 at 80.
        const float s = p.mTapScales[size_t(i)];
        reader.Add<S>(cx + s * dx, cy + s * dy, p.mTapWeights[size_t(i)], sums);
      }
      out.PixelRow<Pix>(y)[x] = blurfamily::FinishTaps<S::kPremultiplied>(sums);
    });
  });
}

}  // namespace ZoomBlurFilterNS
