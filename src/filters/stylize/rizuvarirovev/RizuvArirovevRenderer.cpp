#include "filters/stylize/rizuvarirovev/RizuvArirovevRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "image/BuildPixel.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/blend/StdRand.h"
#include "platform/math/MathConstants.h"

namespace RizuvArirovevFilterNS {

namespace {

// Rounded half away from zero; a value that is not a number, or beyond 32 bits, is held
// inside them first so the conversion is defined.
int32_t RoundedInt(float v) {
  if (!(v == v)) return 0;
  const double r = std::round(static_cast<double>(v));
  return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// One draw of a jitter generator, in [-1, 1].
float Jitter(StdRand& generator) { return static_cast<float>(generator.Raw()) * (1.0f / 32767.0f) * 2.0f - 1.0f; }

#if defined(KRV_BUILD_FLOAT)
using Sum = float;
#else
using Sum = uint64_t;
constexpr Sum kWhite = Sum(kBuildWhiteLevel);
#endif

// The alpha-weighted sums of the layers of one pixel.
struct LayerSums {
  Sum alpha = 0;
  Sum colour[3] = {0, 0, 0};

  void Add(const Pix& p) {
#if defined(KRV_BUILD_FLOAT)
    const float a = p.alpha;
    if (a == 0.0f) return;
    if (a == 1.0f) {
      alpha += 1.0f;
      colour[0] += p.red;
      colour[1] += p.green;
      colour[2] += p.blue;
      return;
    }
    alpha += a;
    colour[0] += a * p.red;
    colour[1] += a * p.green;
    colour[2] += a * p.blue;
#else
    if (p.alpha == 0) return;
    // 8-bit: 16.16 fixed point, alpha 255 weighing 65536; 16-bit: alpha 32768 weighs 0x800000.
#if defined(KRV_BUILD_8BIT)
    const Sum w = (Sum(p.alpha) * 65794u) >> 8;
#else
    const Sum w = Sum(p.alpha) * 256u;
#endif
    alpha += w;
    colour[0] += w * p.red;
    colour[1] += w * p.green;
    colour[2] += w * p.blue;
#endif
  }
};

}  // namespace

RizuvArirovevRenderer::RizuvArirovevRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                             const PixWorld& dest, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  const float angle = value(kAngleID);
  const float radius = value(kRadiusID);
  mCopies = static_cast<uint32_t>(std::clamp(RoundedInt(value(kCopiesID)), 1, int32_t(kMaxCopies)));
  mStartAngle = static_cast<float>((static_cast<double>(angle) - 90.0) * static_cast<double>(kPi180));
  const float baseRadius = static_cast<float>(mDstWidth) * mInverseScaleX * radius / 200.0f;
  mIncludeOriginal = keyFrame.GetParamValue(kIncludeOriginalID).Int() != 0;
  if (baseRadius == 0.0f) {
    mPassThrough = true;
    return;
  }
  mLayerCount = mCopies + (mIncludeOriginal ? 1u : 0u);
  mLayerWeight = 1.0f / static_cast<float>(mLayerCount);

  const float radiusJitter = static_cast<float>(static_cast<double>(value(kRandomizeRadiusID)) * 0.01);
  const float angleJitter = static_cast<float>(static_cast<double>(value(kRandomizeAngleID)) * 0.01 *
                                               static_cast<double>(kTwoPi) / static_cast<double>(mCopies));
  StdRand angles(static_cast<uint32_t>(RoundedInt(value(kAngleSeedID))));
  StdRand radii(static_cast<uint32_t>(RoundedInt(value(kRadiusSeedID))));
  for (uint32_t i = 0; i < mCopies; ++i) {
    const float u = Jitter(angles);
    const float spacing = static_cast<float>(i) * kTwoPi / static_cast<float>(mCopies);
    const float theta = u * angleJitter + (spacing + mStartAngle);
    mCos[i] = std::cos(theta);
    mSin[i] = std::sin(theta);
    mRadius[i] = Jitter(radii) * radiusJitter * baseRadius + baseRadius;
  }

  // The 16-bit build's alpha divides by whole shares of 32768, so its boost takes the layer
  // count those shares stand for.
#if defined(KRV_BUILD_16BIT)
  const float inverseWeight = 32768.0f / static_cast<float>(32768u / mLayerCount);
#else
  const float inverseWeight = 1.0f / mLayerWeight;
#endif
  const float boost = (inverseWeight - 1.0f) * value(kBoostOpacityID) / 100.0f;
  // A boost that is not a finite number is left out rather than spread through the alpha.
  if (boost != 0.0f && std::isfinite(boost)) {
    mBoostAlpha = true;
    mAlphaBoost = boost + 1.0f;
    const double scaled = std::ceil(256.0 * static_cast<double>(mAlphaBoost));
    mIntegerBoost = static_cast<int64_t>(std::clamp(scaled, 0.0, 16777216.0));
  }
}

void RizuvArirovevRenderer::Render() {
  if (mPassThrough) distort::CopySourceToDest(*this);
  else distort::RenderRows(*this);
}

void RizuvArirovevRenderer::RenderLine(uint32_t line) {
  if (mDestination == nullptr || static_cast<int32_t>(line) >= mDstHeight) return;
  Pix* const out = distort::DestRow(*this, static_cast<int>(line));
  if (out == nullptr) return;
  const int row = static_cast<int>(line);
  const bool ownRow = mSrcFirstRow != nullptr && row < mSrcHeight;
  const float py = static_cast<float>(line) * mInverseScaleY;
  for (int x = 0; x < mDstWidth; ++x) {
    const float px = static_cast<float>(x) * mInverseScaleX;
    LayerSums sums;
    if (mIncludeOriginal && ownRow && x < mSrcWidth) sums.Add(distort::SourcePixel(*this, x, row));
    for (uint32_t j = 0; j < mCopies; ++j) {
      const float r = mRadius[j];
      const float sampleX = (px + r * mCos[j]) * mScaleX;
      const float sampleY = (py + r * mSin[j]) * mScaleY;
      Pix sample = Pix::Black;
      distort::SampleSource(*this, sampleX, sampleY, sample);
      sums.Add(sample);
    }
    Pix& p = out[x];
    if (sums.alpha == 0 || mLayerCount == 0) {
      p = Pix::Transparent;
      continue;
    }
#if defined(KRV_BUILD_FLOAT)
    p.red = sums.colour[0] / sums.alpha;
    p.green = sums.colour[1] / sums.alpha;
    p.blue = sums.colour[2] / sums.alpha;
    float alpha = sums.alpha / static_cast<float>(mLayerCount);
    if (mBoostAlpha) alpha = std::clamp(alpha * mAlphaBoost, 0.0f, 1.0f);
    p.alpha = alpha;
#else
    using Channel = BuildTraits::Channel;
    // Colours divided rounding up.
    const Sum w = sums.alpha;
    auto colour = [w](Sum c) { return Channel(std::min<Sum>((c + w - 1) / w, kWhite)); };
#if defined(KRV_BUILD_8BIT)
    // The boost scales the alpha sum before the division truncates it: boosting the truncated
    // mean would multiply its lost fraction of a level by up to 50.
    Sum alphaSum = sums.alpha * 255u;
    if (mBoostAlpha) alphaSum = (alphaSum * Sum(mIntegerBoost)) >> 8;
    const Sum alpha = alphaSum / (Sum(mLayerCount) * 65536u);
#else
    Sum alpha = sums.alpha / (Sum(mLayerCount) * 256u);
    if (mBoostAlpha) alpha = (alpha * Sum(mIntegerBoost)) >> 8;
#endif
    p.red = colour(sums.colour[0]);
    p.green = colour(sums.colour[1]);
    p.blue = colour(sums.colour[2]);
    p.alpha = Channel(std::min(alpha, kWhite));
#endif
  }
}

}  // namespace RizuvArirovevFilterNS
