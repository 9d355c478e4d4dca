#include "filters/blur/chromaluma/ChromaLumaBlurRenderer.h"

#include "aesdk/pf_types.h"
#include "filters/blur/blur/BlurRenderer.h"
#include "filters/common/BlurAmountCurve.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/threshold/ColorConversion.h"
#include "host/Host.h"

namespace ChromaLumaBlurFilterNS {

namespace {
constexpr float kMinAmount = 0.01f;
}

float ChromaLumaRadius(float amount) { return BlurAmountCurve(amount) * 0.43f * 0.7037037f * 2.3255813f; }

ChromaLumaBlurRenderer::ChromaLumaBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                               const PixWorld& dest, ChromaLumaBlurParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mChannel = keyFrame.GetParamValue(kChannelID).Int();
  const bool linked = keyFrame.GetParamValue(kLinkVerticalID).Int() != 0;
  const float horizontal = keyFrame.GetParamValue(kHorizontalID).Float();
  float vertical = linked ? horizontal : keyFrame.GetParamValue(kVerticalID).Float();
  if (host != nullptr && host->GetFieldRendering()) vertical *= 0.5f;
  mParams.mHorizontal = horizontal * mParams.mDownsampleX;
  mParams.mVertical = vertical * mParams.mDownsampleY;
  mParams.mBlurAlpha = keyFrame.GetParamValue(kBlurAlphaID).Int() != 0;
}

bool ChromaLumaBlurRenderer::Render(const FusedMix& mix) {
  // A NaN amount compares false, so it counts as large.
  if (mParams.mHorizontal < kMinAmount && mParams.mVertical < kMinAmount) {
    mDest.Duplicate(mSource);
    return false;
  }
  bool mixed = false;
  if (RenderFused(mix, mixed)) return mixed;
  // Owned here, so it is freed on every exit, a throwing pass included.
  const PixWorld work = KRVBlurFilterNS::UnclearedImageLike(mDest);
  Host* host = GetHost();
  ConvertRGBtoYIQObsolete(host, mSource, work);
  RenderBlur(work, mDest, mParams.mBlurAlpha);
  // A damaged channel value leaves dest holding the blurred YIQ form.
  if (!KRVBlurFilterNS::RestoreUnblurredYIQ(host, mParams.mChannel, work, mDest)) return false;
  ConvertYIQtoRGBObsolete(host, mDest, mDest);
  return false;
}

// The same steps with the conversions and the restore done by the blur as it reads the
// source and writes dest, so no YIQ image is made.
bool ChromaLumaBlurRenderer::RenderFused(const FusedMix& mix, bool& mixed) {
  KRVBlurFilterNS::UnblurredYIQ kept;
  if (!KRVBlurFilterNS::UnblurredYIQOf(mParams.mChannel, kept)) return false;
  BlurPasses::BlurPixelStages stages;
  stages.loadConversion = kRGBtoYIQObsolete;
  stages.originalConversion = kRGBtoYIQObsolete;
  stages.keepAlpha = !mParams.mBlurAlpha;
  stages.keepRed = kept.y;
  stages.keepGreen = kept.i;
  stages.keepBlue = kept.q;
  stages.resultConversion = kYIQtoRGBObsolete;
  if (mix.offered) {
    stages.mix = BlurPasses::BlurPixelStages::Mix::kAlphaAware;
    stages.mixAmount = mix.amount;
  }
  Host* host = GetHost();
  switch (KRVBlurFilterNS::RunStagedBlurPlan(Plan(), *mParams.Progress(), host, mSource, mDest, stages)) {
    case KRVBlurFilterNS::StagedPlanEnd::kNotFused: return false;
    case KRVBlurFilterNS::StagedPlanEnd::kDone: mixed = mix.offered; return true;
    case KRVBlurFilterNS::StagedPlanEnd::kStoppedBetweenStages: break;
  }
  // Dest holds the first stage in YIQ form: finished as the separate steps finish it after a
  // stop (their work image was made before it, so it is made here without the host's stop).
  const PixWorld work = KRVBlurFilterNS::UnclearedImageLike(mDest);
  ConvertRGBtoYIQObsolete(nullptr, mSource, work);
  KRVBlurFilterNS::RestoreUnblurredYIQ(host, mParams.mChannel, work, mDest);
  ConvertYIQtoRGBObsolete(host, mDest, mDest);
  return true;
}

KRVBlurFilterNS::BlurPassPlan ChromaLumaBlurRenderer::Plan() const {
  KRVBlurFilterNS::BlurPassPlan plan;
  plan.count = 2;
  plan.shape[0] = plan.shape[1] = BlurShape::kTriangle;
  plan.horizontal[0] = plan.horizontal[1] = ChromaLumaRadius(mParams.mHorizontal);
  plan.vertical[0] = plan.vertical[1] = ChromaLumaRadius(mParams.mVertical);
  return plan;
}

void ChromaLumaBlurRenderer::RenderBlur(const PixWorld& source, const PixWorld& dest, bool blurAlpha) {
  KRVBlurFilterNS::RunBlurPlan(Plan(), *mParams.Progress(), GetHost(), source, dest, blurAlpha);
}

}  // namespace ChromaLumaBlurFilterNS
