/*
 * Turns key frame values into a spiral arc, splits the arc into passes of a few taps, and filters
 * the image once per pass. Render runs the setup, asks for a tap plan, and for each pass fills the
 * tap matrices, then the weights, then lets SpiralBlurPass work through blocks of rows. The state
 * in between lives in one SpiralBlurParams object that the renderer and the pass both hold by
 * reference, so it has to be settled before the blocks run. Offsets are measured from the blur
 * centre in full-resolution units, which keeps a turn circular when the image is reduced
 * differently across and down.
 */
#include "filters/blur/spiral/SpiralBlurRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "filters/blur/common/MultiPassTaps.h"
#include "filters/blur/common/SamplePlan.h"
#include "params/BaseKeyFrame.h"
#include "host/Host.h"

namespace SpiralBlurNS {

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr float kLn2 = 0.6931472f;
constexpr int kHighQuality = 2;
// Below this step length a pass is a plain copy.
constexpr float kMinStepLength = 0.0005f;

// Clamped while still a double, because converting a value outside the float range is undefined;
// 1e300 becomes FLT_MAX and 0 becomes FLT_MIN.
float LimitedToFloat(double v) { return float(std::clamp(v, double(FLT_MIN), double(FLT_MAX))); }

// A positive float, NaN giving the smallest.
float Positive(float v) { return v >= FLT_MIN ? std::min(v, FLT_MAX) : FLT_MIN; }

}  // namespace

SpiralBlurRenderer::SpiralBlurRenderer(Host* host, BaseKeyFrame& keyFrame, SpiralBlurParams& params)
    : BaseRenderer(host, keyFrame), mParams(params) {}

// Works in stages that depend on their order: falloff by mode, then the angle, centre and scale,
// then the step sizes, and last the falloff length, which needs the final angle and scale.
void SpiralBlurRenderer::SetupSpiralParams(const PixWorld& dest, int mode, float limit) {
  BaseKeyFrame& keys = GetKeyFrame();
  SpiralBlurParams& p = mParams;
  const float w = float(std::max<long>(dest.GetWidth(), 0)), h = float(std::max<long>(dest.GetHeight(), 0));
  // Without a host nobody asks for a draft: the render is at full quality.
  Host* host = GetHost();
  const bool high = host == nullptr || host->GetQuality() == kHighQuality;
  const float f = keys.GetParamValue(kFalloffID).Float() / 100.0f;
  const bool scales = mode == kModeSpiral || mode == kModeTornado;
  auto zoomExponent = [&keys] {
    const float sigma = keys.GetParamValue(kZoomID).Float() / 100.0f;
    return sigma == 1.0f ? 1.00001f : sigma;
  };
  float sigma = FLT_MIN;
  p.mK3 = 0.0f;
  // K1 to K3 first hold plain falloff fractions here; for a smear the branches further down
  // convert them into the length over which the trail's weight halves.
  switch (mode) {
    case kModeSpiral:
      sigma = zoomExponent();
      p.mK1 = f == 0.0f ? 1e-5f : f;
      p.mK2 = 1.0f;
      break;
    case kModeWhirl:
      p.mK1 = 0.99999f;
      p.mK2 = std::max(f, 1e-5f);
      p.mK3 = f;
      break;
    case kModeTornado:
      sigma = zoomExponent();
      p.mK1 = f;
      p.mK2 = f;
      p.mK3 = f == 0.0f ? 1e-5f : f;
      break;
    default:  // kModeSpin
      p.mK1 = 0.99999f;
      p.mK2 = f;
      break;
  }
  p.mJitter = scales && !high;
  p.mPremultiplied = mode != kModeWhirl && mode != kModeTornado;

  p.mSpin = keys.GetParamValue(kSpinAmountID).Float() * std::numbers::pi_v<float> / 180.0f;
  // A spin that is not finite turns as a spin of 0.
  if (!std::isfinite(p.mSpin)) p.mSpin = 0.0f;
  p.mKind = keys.GetParamValue(kKindID).Int();
  const bool smear = p.mKind != kKindBlur;
  float cx = w * keys.GetParamValue(kCenterXID).Float(), cy = h * keys.GetParamValue(kCenterYID).Float();
  // A centre that is not finite gives the taps no spiral to lie on: no smear, about the middle.
  const bool centreFinite = std::isfinite(cx) && std::isfinite(cy);
  if (!centreFinite) {
    cx = w / 2.0f;
    cy = h / 2.0f;
    p.mSpin = 0.0f;
  }
  p.mInterpolation = high ? keys.GetParamValue(kInterpolationID).Int() : 0;
  p.mGain = keys.GetParamValue(kGainID).Float();
  if (keys.GetParamValue(kGainTimesFourID).Int() != 0) p.mGain *= 4.0f;

  const float fx = p.FactorX(), fy = p.FactorY();
  // The longest distance from the centre to an edge along either axis: at factor 1, a width of
  // 1920 with the centre at 480 gives 1440 across.
  const float reach = std::max(std::max(cx, w - cx) * fx, std::max(cy, h - cy) * fy);
  p.mCenterX = float((double(cx) - double(w) / 2.0) * fx);
  p.mCenterY = float((double(cy) - double(h) / 2.0) * fy);

  // S and A refer to the stored fields, so later caps change what is rendered. A zoom of -100 is
  // an exponent of -1: a smear shrinks to 0.5, while a blur drops the sign and uses 2.
  float& S = p.mScale;
  float& A = p.mSpin;
  // A zoom that is not finite scales as a zoom of 0.
  S = scales && centreFinite && std::isfinite(sigma) ? std::exp2(smear ? sigma : std::fabs(sigma)) : 1.0f;

  if (scales && !high) {
    // The draft: five steps over the angle and the scale, jittered.
    p.mAngleStep = A / 5.0f;
    p.mScaleStep = std::exp(std::log(S) / 5.0f);
  } else {
    // At factor 1 this step moves even the farthest corner by no more than 2 pixels. A centred
    // 1920 by 1080 image gives 4 / 3000 = 0.00133 radians, so a spin of 90 degrees (1.571) wants
    // about 1178 steps. The step takes the spin's sign to keep that quotient positive.
    double a = 4.0 / (double(w) + double(h) + 2.0 * (std::fabs(double(p.mCenterX)) + std::fabs(double(p.mCenterY))));
    if (A < 0.0f) a = -a;
    p.mAngleStep = float(a);
    const double sd = S, r = reach;
    p.mScaleStep = float(S >= 1.0f ? 1.0 + 1.0 / (sd * r) : 1.0 / (1.0 + sd / r));
  }

  // A blur may still carry a falloff in mK3; OneSided() tests the kind first, so it has no effect.
  if (!smear) {
    p.mK1 = p.mK2 = 0.0f;
  } else if (mode == kModeWhirl) {
    const float k3 = p.mK3;
    // A falloff of 0.5 gives a length equal to the angle; 1 gives the shortest length and 0 the
    // longest, where the weights stay practically even. It is measured before the angle is capped.
    p.mK3 = k3 == 1.0f ? FLT_MIN : (k3 == 0.0f ? FLT_MAX : LimitedToFloat(std::fabs(double(A)) * (1.0 / k3 - 1.0)));
    p.mK3 = Positive(p.mK3);
    S = std::min(S, 2.0f * limit);
    A = std::min(A, 2.0f * limit);
  } else if (mode == kModeTornado) {
    const float k3 = std::max(p.mK3, 0.001f);
    p.mK3 = Positive((1.0f / k3 - 1.0f) * std::sqrt(S * S + A * A));
    S = std::min(S, 2.0f * limit);
    A = std::min(A, 2.0f * limit);
  } else {
    // In spin mode a falloff of 0.5 makes k2 = 1 / 0.5 - 1 = 1, so mK3 is about the angle itself
    // and the weight halves over the whole arc. In spiral mode K2 sinks to the epsilon and mK3 is
    // about the logarithm of the falloff without its sign, 0.693 for 0.5.
    float k1 = p.mK1;
    if (S < 1.0f) {
      k1 = k1 == 0.0f ? FLT_MIN : (k1 == 1.0f ? 0.99999f : k1);
    } else {
      k1 = k1 == 0.0f ? FLT_MAX : 1.0f / k1;
      if (k1 == 1.0f) k1 = 1.00001f;
    }
    p.mK1 = Positive(k1);
    float k2 = p.mK2;
    k2 = k2 >= 0.9999999f ? FLT_MIN : (k2 == 0.0f ? FLT_MAX : 1.0f / k2 - 1.0f);
    k2 = std::fabs(A) * k2;
    p.mK2 = k2 >= kFloatEpsilon ? std::min(k2, FLT_MAX) : kFloatEpsilon;
    const float ln1 = std::log(p.mK1);
    p.mK3 = p.mK1 * p.mK2 > 0.0f ? std::sqrt(p.mK2 * p.mK2 + ln1 * ln1) : 0.0f;
  }

  if (A == 0.0f) A = FLT_MIN;
  // WantedTapCount divides by the logarithm of the scale step and by the angle step; a step of
  // exactly 1 or 0 would make it divide by zero.
  if (std::fabs(p.mScaleStep - 1.0f) < 1e-5f) p.mScaleStep = p.mScaleStep < 0.0f ? -1.00001f : 1.00001f;
  if (std::fabs(p.mAngleStep) < 1e-5f) p.mAngleStep = p.mAngleStep < 0.0f ? -1e-5f : 1e-5f;
}

// Combines the two counts as the sides of a right triangle: 3 scale steps and 4 angle steps want 5
// taps.
int32_t SpiralBlurRenderer::WantedTapCount() const {
  const int32_t e = blurfamily::SaturatingCount(double(mParams.mSpin) / double(mParams.mAngleStep) + 0.5);
  const int32_t d = blurfamily::SaturatingCount(std::log(mParams.mScale) / std::log(mParams.mScaleStep));
  // Squared in 64 bits: a spin of a few turns on a wide image counts more than 46340 steps.
  const float d2 = float(d) * float(d);
  const int64_t e2 = int64_t(e) * int64_t(e);
  return blurfamily::SaturatingCount(std::sqrt(d2 + float(e2)));
}

// The scale travels as its logarithm so that equal steps add up like angles: a scale of 4 split
// into two steps of 0.693 doubles twice. The matrices are filled before each pass because the pass
// only reads them.
void SpiralBlurRenderer::Render(const PixWorld& source, const PixWorld& dest, int mode, float limit) {
  SetupSpiralParams(dest, mode, limit);
  const blurfamily::SamplePlan plan = blurfamily::PlanSamplePasses(WantedTapCount());
  const float g = blurfamily::PerPassGain(mParams.mGain, plan.PassTotal());
  const std::array<float, 2> extents = {std::log(mParams.mScale), mParams.mSpin};
  blurfamily::RunSamplePlan(plan, extents, source, dest,
                            [&](const PixWorld& read, const PixWorld& write, int n, const std::array<float, 2>& step) {
                              FillTapMatrices(n, step[0], step[1]);
                              RenderOneSpiralPass(read, write, n, step[0], step[1], g);
                            });
}

// Computes the first tap directly and each further one by multiplying the tap before it by one
// fixed turn and scale. Centred, with n = 3, theta = 0.1 and v = 0.2, the taps turn by -0.1, 0 and
// 0.1 and scale by 1.22, 1 and 0.82. A one-sided trail starts at the identity, the pixel itself.
void SpiralBlurRenderer::FillTapMatrices(int n, float v, float theta) {
  SpiralBlurParams& p = mParams;
  const float m = float(n - 1);
  if (p.OneSided()) {
    p.mMatrixA[0] = p.mMatrixD[0] = 1.0f;
    p.mMatrixB[0] = p.mMatrixC[0] = 0.0f;
  } else {
    // Centred: the taps spread symmetrically about the pixel.
    const float e = std::exp(m * v * 0.5f), phi = -m * theta * 0.5f;
    p.mMatrixA[0] = p.mMatrixD[0] = std::cos(phi) * e;
    p.mMatrixB[0] = std::sin(phi) * e;
    p.mMatrixC[0] = -p.mMatrixB[0];
  }
  const float c = std::cos(theta), t = std::sin(theta), k = std::exp(-v);
  for (int i = 1; i < n && i < kMaxPassTaps; ++i) {
    const size_t j = size_t(i), before = j - 1;
    p.mMatrixA[j] = (c * p.mMatrixA[before] + t * p.mMatrixC[before]) * k;
    p.mMatrixB[j] = (c * p.mMatrixB[before] + t * p.mMatrixD[before]) * k;
    p.mMatrixC[j] = (-t * p.mMatrixA[before] + c * p.mMatrixC[before]) * k;
    p.mMatrixD[j] = (-t * p.mMatrixB[before] + c * p.mMatrixD[before]) * k;
  }
}

// The weights add up to the pass gain, up to the epsilon. For a trail with a step length and K3
// both 0.1 and three taps, 1, 0.5 and 0.25 become 0.571, 0.286 and 0.143 at gain 1. A copy returns
// early and leaves old weights behind, so RenderBlock must test mPassIsCopy before using them.
void SpiralBlurRenderer::PreparePass() {
  SpiralBlurParams& p = mParams;
  const int n = std::min(p.mPassTaps, kMaxPassTaps);
  const float length = std::sqrt(p.mPassAngleStep * p.mPassAngleStep + p.mPassLogStep * p.mPassLogStep);
  p.mPassStepLength = length;
  p.mPassIsCopy = n <= 0 || length < kMinStepLength;
  if (p.mPassIsCopy) return;
  const float g = p.mPassGain;
  if (p.OneSided()) {
    // Over the cascade the trail's weight halves every K3 of step length.
    const float q = 1.0f / (p.mK3 + kFloatEpsilon);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += p.mWeights[size_t(i)] = std::exp(-float(i) * length * kLn2 * q);
    for (int i = 0; i < n; ++i) p.mWeights[size_t(i)] = p.mWeights[size_t(i)] / (sum + kFloatEpsilon) * g;
  } else {
    for (int i = 0; i < n; ++i) p.mWeights[size_t(i)] = g / (float(n) + kFloatEpsilon);
  }
}

// The count and steps must be the ones FillTapMatrices was just given, since the weights computed
// here are paired with those matrices by index.
void SpiralBlurRenderer::RenderOneSpiralPass(const PixWorld& read, const PixWorld& write, int n, float v, float theta,
                                             float g) {
  Host* host = GetHost();
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  mParams.mPassTaps = n;
  mParams.mPassLogStep = v;
  mParams.mPassAngleStep = theta;
  mParams.mPassGain = g;
  PreparePass();
  GenericXYProcess process(host, &read, &write, false, 0);
  SpiralBlurPass pass(host, &read, &write, mParams);
  process.Process(pass, kModeRowBlocks);
}

namespace {

// The draft's random turn and scale of each tap, drawn in tap, column and row order.
struct TapJitter {
  float angleStart, angleSpan, scaleLow, scaleRange;

  // The spread j follows the step length while it is short and grows more slowly after: a length
  // of 3 gives 1.5. Centred, a draw of 0.5 means no turn. With v = 0.2 the scale starts at 0.905
  // and spans 0.2; with v = 0 the span is 0 and Apply draws once per tap, not twice.
  explicit TapJitter(const SpiralBlurParams& p) {
    const float length = p.mPassStepLength, j = length / std::sqrt(1.0f + length);
    if (p.OneSided()) {
      // Turned only in the spin's direction.
      const float theta = p.mPassAngleStep;
      angleStart = 0.0f;
      angleSpan = theta / std::fabs(theta + kFloatEpsilon) * j * p.mK3 / (p.mK3 + 0.15f) * 1.2f;
    } else {
      angleStart = -0.6f * j;
      angleSpan = 1.2f * j;
    }
    const float root = std::sqrt(std::exp(p.mPassLogStep));
    scaleLow = 1.0f / root;
    scaleRange = std::fabs(root - scaleLow);
  }

  // The tap's matrix turned by a random angle and scaled by a random factor.
  void Apply(blurfamily::BlockJitter& random, float& a, float& b, float& c, float& d) const {
    const float phi = angleStart + random.Next() * angleSpan;
    const float scale = scaleRange != 0.0f ? scaleLow + scaleRange * random.Next() : scaleLow;
    const float cs = std::cos(phi), sn = std::sin(phi);
    // Both rows need the old a to d, so the products go into temporaries first.
    const float a2 = (cs * a + sn * c) * scale, b2 = (cs * b + sn * d) * scale;
    const float c2 = (cs * c - sn * a) * scale, d2 = (cs * d - sn * b) * scale;
    a = a2;
    b = b2;
    c = c2;
    d = d2;
  }
};

}  // namespace

// Gathers, for each destination pixel, n weighted samples of the source. The offset from the
// centre is taken in full-resolution units, mapped by the tap's matrix, then brought back to image
// pixels, so an identity matrix lands on the pixel itself. Rows are clipped to the image, and an
// empty source or destination is left alone.
void SpiralBlurPass::RenderBlock(ShortRect& block, int32_t) {
  const blurfamily::TapReader reader(*mSource);
  const ImageView out = UprightPixels(*mDestination);
  if (reader.Empty() || !out.HasPixels()) return;
  const SpiralBlurParams& p = mParams;
  const long width = out.width, height = out.height;
  const long top = std::max<long>(block.top, 0), bottom = std::min<long>(block.bottom, height);
  const int n = std::min(p.mPassTaps, kMaxPassTaps);
  const float fx = p.FactorX(), fy = p.FactorY(), inverseFx = 1.0f / fx, inverseFy = 1.0f / fy;
  const float halfW = float(width) / 2.0f, halfH = float(height) / 2.0f;
  // Sample position = tap offset / factor + these.
  const float originX = p.mCenterX * inverseFx + halfW, originY = p.mCenterY * inverseFy + halfH;
  if (p.mPassIsCopy) {
    blurfamily::CopyRowsWithGain(mHost, reader, out, top, bottom, p.mPassGain);
    return;
  }
  const TapJitter jitter(p);
  blurfamily::BlockJitter random;
  blurfamily::WithTapSampling(p.mInterpolation == 1, p.mPremultiplied, [&](auto sampling) {
    using S = decltype(sampling);
    auto pixel = [&](long x, long y) {
      const float dx = (float(x) - halfW) * fx - p.mCenterX, dy = (float(y) - halfH) * fy - p.mCenterY;
      // The integer builds round the four sums (the start of 0.5) rather than truncate them:
      // truncation loses up to a level in every pass, and over a cascade of four or five
      // passes the integer builds drift visibly darker than the float build.
      blurfamily::TapSums sums = blurfamily::TapSums::Start();
      for (int i = 0; i < n; ++i) {
        const size_t k = size_t(i);
        // Copies, because the jitter alters them for this pixel while the stored matrices serve
        // the whole pass.
        float a = p.mMatrixA[k], b = p.mMatrixB[k], c = p.mMatrixC[k], d = p.mMatrixD[k];
        if (p.mJitter) jitter.Apply(random, a, b, c, d);
        const float tx = a * dx + b * dy, ty = c * dx + d * dy;
        reader.Add<S>(tx * inverseFx + originX, ty * inverseFy + originY, p.mWeights[k], sums);
      }
      out.PixelRow<Pix>(y)[x] = blurfamily::FinishTaps<S::kPremultiplied>(sums);
    };
    // The jitter's generator runs through the taps, columns and rows in order.
    if (p.mJitter) {
      blurfamily::ForEachRow(mHost, top, bottom, [&](long y) {
        for (long x = 0; x < width; ++x) pixel(x, y);
      });
    } else {
      blurfamily::ForEachPixelInTiles(mHost, top, bottom, width, pixel);
    }
  });
}

}  // namespace SpiralBlurNS
