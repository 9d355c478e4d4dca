#include "filters/blur/unsharpmask/KRVUnsharpMaskRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/common/BlurAmountCurve.h"
#include "image/BuildPixel.h"
#include "image/ImageGeometry.h"
#include "image/ImageView.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "host/Host.h"
#include "shell/host/ReporterPassProgress.h"

namespace KRVUnsharpMaskFilterNS {

namespace {

constexpr float kRadiusWidening = 1.7f;
constexpr float kCurveToTriangle = 0.43f;
constexpr float kTriangleFactor = 0.7037037f;
constexpr double kMinRadius = 0.01;
constexpr int kOutOfMemory = -108;

float WorkingRadius(float r) { return BlurAmountCurve(kRadiusWidening * r, BlurCurveForm::kFloatSquare) * kCurveToTriangle; }

// Only the integer passes tell opaque sources apart; finding out scans the whole source.
constexpr SourceAlpha kBlurSourceAlpha = BuildTraits::kIsInteger ? kSourceAlphaDecide : kSourceAlphaTransparent;

using Channel = BuildTraits::Channel;
constexpr float kWhite = float(kBuildWhiteLevel);

// One channel: the soft threshold on s - b, amplified and limited to the channel's range.
inline Channel Sharpen(Channel s, Channel b, float threshold, float amount) {
  if constexpr (BuildTraits::kIsInteger) {
    const long t = long(threshold);
    long d = long(s) - long(b);
    d = d > 0 ? std::max(d - t, 0L) : std::min(d + t, 0L);
    // Limited in floating point: a NaN or huge amount must not reach an integer conversion.
    const float v = float(s) + std::trunc(float(d) * amount);
    if (!(v > 0.0f)) return 0;
    return Channel(std::min(v, kWhite));
  } else {
    // Without branches, so that rows of channels vectorise: for a threshold of at least 0
    // at most one of the two terms is not 0.
    const float d = s - b;
    const float shrunk = std::max(d - threshold, 0.0f) + std::min(d + threshold, 0.0f);
    return std::clamp(s + shrunk * amount, 0.0f, 1.0f);
  }
}

}  // namespace

float KRVUnsharpMaskPass::ThresholdLevel(float ratio) {
  if constexpr (BuildTraits::kIsInteger) {
    const float level = BuildTraits::kWhiteLevel == 255 ? ratio : ratio * 128.50197f;
    if (!(level > 0.0f)) return 0.0f;
    return std::trunc(std::min(level, kWhite));
  } else {
    const float t = ratio * 0.003921569f;
    if (!(t > 0.0f)) return 0.0f;
    return std::min(t, 1.0f);
  }
}

KRVUnsharpMaskRenderer::KRVUnsharpMaskRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                               const PixWorld& dest, KRVUnsharpMaskParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mChannelMode = keyFrame.GetParamValue(kChannelID).Int();
  const bool linked = keyFrame.GetParamValue(kLinkVerticalID).Int() != 0;
  float rh = keyFrame.GetParamValue(kHorizontalRadiusID).Float();
  float rv = keyFrame.GetParamValue(kVerticalRadiusID).Float();
  if (linked) rv = rh;
  if (host != nullptr && host->GetFieldRendering()) rv *= 0.5f;
  rh *= mParams.mDownsampleX;
  rv *= mParams.mDownsampleY;
  mParams.mHorizontalRadius = WorkingRadius(rh);
  mParams.mVerticalRadius = WorkingRadius(rv);
  const double amount = double(keyFrame.GetParamValue(kAmountID).Float()) * 0.01;
  mParams.mAmount = float(amount);
  mParams.mThresholdRatio = float(double(keyFrame.GetParamValue(kThresholdID).Float()) / (amount + 1e-8));
}

void KRVUnsharpMaskRenderer::Render() {
  Host* host = GetHost();
  const float rh = mParams.mHorizontalRadius, rv = mParams.mVerticalRadius;
  if (double(rh) >= kMinRadius || double(rv) >= kMinRadius) {
    ProgressReporter silent(nullptr, 0.0f, 0.0f, 500);
    ReporterPassProgress progress(silent);
    // The first blur lands in a copy of its own, so that neither blur works in place: each
    // then runs both its passes at once over tiles. The pixels are those of blurring into
    // the destination and again within it.
    // The blur writes every pixel of it, so it is not cleared first.
    PixWorld once;
    const Rect bounds = ToToolboxRect(ShortRect{0, 0, int16_t(mDest.GetHeight()), int16_t(mDest.GetWidth())});
    if (!once.ReSize(&bounds) || once.GetBaseAddress() == nullptr) throw kOutOfMemory;
    PixWorldTriangleBlur first(progress, once, mSource, host, kBlurSourceAlpha);
    first.blur(kTriangleFactor * rh, kTriangleFactor * rv, true, false);
    PixWorldTriangleBlur second(progress, mDest, once, host, kBlurSourceAlpha);
    second.blur(kTriangleFactor * rh, kTriangleFactor * rv, true, false);
  } else {
    mDest.Duplicate(mSource);
  }
  // Channels kept from the source have no difference to add.
  switch (mParams.mChannelMode) {
    case kRGB: mDest.DuplicateAlpha(mSource); break;
    case kRed: mDest.DuplicateGreenBlue(mSource); mDest.DuplicateAlpha(mSource); break;
    case kGreen: mDest.DuplicateRedBlue(mSource); mDest.DuplicateAlpha(mSource); break;
    case kBlue: mDest.DuplicateRedGreen(mSource); mDest.DuplicateAlpha(mSource); break;
    case kAlpha: mDest.DuplicateColor(mSource); break;
    default: break;
  }
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  KRVUnsharpMaskPass pass(host, &mSource, &mDest, mParams);
  process.Process(pass, kModeRowBlocks);
}

void KRVUnsharpMaskPass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView s = ViewOf(mSource->GetImage()), d = ViewOf(mDestination->GetImage());
  if (!s.Holds(kBuildBitsPerPixel) || !d.Holds(kBuildBitsPerPixel)) return;
  const long top = std::max<long>(block.top, 0);
  const long bottom = std::min({long(block.bottom), s.height, d.height});
  const long width = std::min(s.width, d.width);
  const float t = ThresholdLevel(mParams.mThresholdRatio), a = mParams.mAmount;
  // Every channel alike: a row is a run of channels.
  const long channels = width * 4;
  for (long y = top; y < bottom; ++y) {
    const Channel* in = reinterpret_cast<const Channel*>(s.PixelRow<const Pix>(y));
    Channel* out = reinterpret_cast<Channel*>(d.PixelRow<Pix>(y));
    for (long i = 0; i < channels; ++i) out[i] = Sharpen(in[i], out[i], t, a);
  }
}

}  // namespace KRVUnsharpMaskFilterNS
