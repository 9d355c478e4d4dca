#include "filters/blur/directional/DirectionalBlurRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "filters/blur/common/MultiPassTaps.h"
#include "filters/blur/common/SamplePlan.h"
#include "params/BaseKeyFrame.h"
#include "host/Host.h"

namespace DirectionalBlurFilterNS {

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr float kLn2 = 0.6931472f;
constexpr int kHighQuality = 2;
// Below this step in pixels a pass is a plain copy.
constexpr double kMinStep = 0.005;

}  // namespace

DirectionalBlurRenderer::DirectionalBlurRenderer(Host* host, BaseKeyFrame& keyFrame, DirectionalBlurParams& params)
    : BaseRenderer(host, keyFrame), mParams(params) {}

void DirectionalBlurRenderer::SetupParams(const PixWorld&) {
  BaseKeyFrame& keys = GetKeyFrame();
  DirectionalBlurParams& p = mParams;
  p.mKind = keys.GetParamValue(kKindID).Int();
  const double direction = keys.GetParamValue(kDirectionID).Float();
  p.mAngle = std::numbers::pi - (90.0 - direction) * std::numbers::pi / 180.0;
  p.mLength = keys.GetParamValue(kBlurLengthID).Float();
  p.mFalloffDistance = (keys.GetParamValue(kFalloffID).Float() * -0.01f + 1.0f) * p.mLength;
  p.mTapSpacing = 0.5f;
  // Without a host nobody asks for a draft: the render is at full quality.
  Host* host = GetHost();
  const bool high = host == nullptr || host->GetQuality() == kHighQuality;
  p.mInterpolation = high ? keys.GetParamValue(kInterpolationID).Int() : 0;
  p.mGain = 1.0f;
  p.mLowQuality = !high;
  if (p.mKind == kKindBlur) p.mFalloffDistance = 0.0f;
  else if (p.mFalloffDistance == 0.0f) p.mFalloffDistance = FLT_MIN;
}

void DirectionalBlurRenderer::Render(const PixWorld& source, const PixWorld& dest) {
  SetupParams(dest);
  const blurfamily::SamplePlan plan = blurfamily::PlanSamplePasses(blurfamily::SaturatingCount(mParams.mLength / 0.5f));
  const float g = blurfamily::PerPassGain(mParams.mGain, plan.PassTotal());
  const bool smear = mParams.mKind != kKindBlur;
  blurfamily::RunSamplePlan(plan, std::array<float, 1>{mParams.mLength}, source, dest,
                            [&](const PixWorld& read, const PixWorld& write, int n, const std::array<float, 1>& step) {
                              // One-sided from the pixel for a smear, centred on it for a blur.
                              for (int i = 0; i < n && i < kMaxPassTaps; ++i) {
                                mParams.mTapOffsets[size_t(i)] = smear ? float(i) : float(n - 1) / 2.0f - float(i);
                              }
                              RenderOnePass(read, write, n, step[0], g);
                            });
}

void DirectionalBlurRenderer::RenderOnePass(const PixWorld& read, const PixWorld& write, int n, float step, float g) {
  Host* host = GetHost();
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  DirectionalBlurParams& p = mParams;
  p.mPassTaps = n;
  p.mPassStep = step;
  p.mPassGain = g;
  const int taps = std::min(n, kMaxPassTaps);
  p.mPassIsCopy = taps <= 0 || !(double(step) >= kMinStep);
  if (!p.mPassIsCopy) {
    const float u = p.mFalloffDistance;
    if (u > 0.0f) {
      // Over the cascade the weight halves every u pixels from the pixel.
      float sum = 0.0f;
      for (int j = 0; j < taps; ++j) sum += p.mTapWeights[size_t(j)] = std::exp(-float(j) * step * kLn2 / (u + kFloatEpsilon));
      for (int j = 0; j < taps; ++j) p.mTapWeights[size_t(j)] = p.mTapWeights[size_t(j)] / (sum + kFloatEpsilon) * g;
    } else {
      for (int j = 0; j < taps; ++j) p.mTapWeights[size_t(j)] = g / (float(taps) + kFloatEpsilon);
    }
  }
  GenericXYProcess process(host, &read, &write, false, 0);
  DirectionalBlurPass pass(host, &read, &write, p);
  process.Process(pass, kModeRowBlocks);
}

void DirectionalBlurPass::RenderBlock(ShortRect& block, int32_t) {
  const blurfamily::TapReader reader(*mSource);
  const ImageView out = UprightPixels(*mDestination);
  if (reader.Empty() || !out.HasPixels()) return;
  const DirectionalBlurParams& p = mParams;
  const long width = out.width, height = out.height;
  const long top = std::max<long>(block.top, 0), bottom = std::min<long>(block.bottom, height);
  if (p.mPassIsCopy) {
    blurfamily::CopyRowsWithGain(mHost, reader, out, top, bottom, p.mPassGain);
    return;
  }
  const int n = std::min(p.mPassTaps, kMaxPassTaps);
  // The line's direction in image pixels, times the pass step.
  // Taken in double precision, the cosine and sine of the axes' angles are exact enough that a
  // tap along a row or column stays on it; the sampler's 256ths would otherwise truncate a
  // position a hair above or left of a pixel into 1/256 of its neighbour.
  const float cosine = float(std::cos(p.mAngle)), sine = float(std::sin(p.mAngle));
  const float stepX = cosine / p.FactorX() * p.mPassStep, stepY = sine / p.FactorY() * p.mPassStep;
  const float root = std::sqrt(1.0f + p.mPassStep), spread = std::fabs(root - 1.0f / root);
  const float jitterX = spread * cosine / p.FactorX(), jitterY = spread * sine / p.FactorY();
  blurfamily::BlockJitter random;
  blurfamily::WithTapSampling(p.mInterpolation == 1, true, [&](auto sampling) {
    using S = decltype(sampling);
    auto pixel = [&](long x, long y) {
      blurfamily::TapSums sums = blurfamily::TapSums::Start();
      for (int i = 0; i < n; ++i) {
        const float o = p.mTapOffsets[size_t(i)];
        float tx = float(x) + stepX * o, ty = float(y) + stepY * o;
        if (p.mLowQuality) {
          tx += random.Next() * jitterX;
          ty += random.Next() * jitterY;
        }
        reader.Add<S>(tx, ty, p.mTapWeights[size_t(i)], sums);
      }
      out.PixelRow<Pix>(y)[x] = blurfamily::FinishTaps<true>(sums);
    };
    // The jitter's generator runs through the columns and rows in order.
    if (p.mLowQuality) {
      blurfamily::ForEachRow(mHost, top, bottom, [&](long y) {
        for (long x = 0; x < width; ++x) pixel(x, y);
      });
    } else {
      blurfamily::ForEachPixelInTiles(mHost, top, bottom, width, pixel);
    }
  });
}

}  // namespace DirectionalBlurFilterNS
