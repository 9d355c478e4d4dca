/*
 * Reads a key frame's settings into the noise parameters, then either copies the source or runs
 * the noise pass over blocks of rows. The parameters belong to the caller and are held by
 * reference, so they must outlive the renderer. The caller sets mode and time, and the mode must
 * be in place before Render, which picks the family from mode and channels together.
 */
#include "filters/image/noise/KRVNoiseRenderer.h"

#include <cmath>

#include "filters/image/noise/NoiseModel.h"
#include "params/BaseKeyFrame.h"

KRVNoiseRenderer::KRVNoiseRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                   KRVNoiseParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  using namespace krvnoise;
  mParams.mIndependentNoise = keyFrame.GetParamValue(kIndependentNoiseID).Int() != 0;
  mParams.mClipChannels = keyFrame.GetParamValue(kClipChannelsID).Int() != 0;
  mParams.mSeed = SeedOf(keyFrame.GetParamValue(kRandomSeedID).Float());
  // Percent to fraction: a setting of 50 becomes 0.5, which Offset turns into -0.25 up to 0.25.
  mParams.mRedAmount = 0.01f * keyFrame.GetParamValue(kRedAmountID).Float();
  mParams.mGreenAmount = 0.01f * keyFrame.GetParamValue(kGreenAmountID).Float();
  mParams.mBlueAmount = 0.01f * keyFrame.GetParamValue(kBlueAmountID).Float();
  mParams.mAlphaAmount = 0.01f * keyFrame.GetParamValue(kAlphaAmountID).Float();
  mParams.mChannels = keyFrame.GetParamValue(kChannelsID).Int();
}

KRVNoiseRenderer::~KRVNoiseRenderer() = default;

int32_t KRVNoiseRenderer::SeedOf(float value) {
  if (!(value > 0.0f)) return 0;  // also not a number
  // Limiting comes before the cast, so a huge value cannot overflow the integer; 41.5 gives 42.
  return int32_t(std::fmin(value, krvnoise::kSeedMax) + 0.5f);
}

void KRVNoiseRenderer::Render() {
  if (krvnoise::FamilyOf(mParams.mMode, mParams.mChannels) == krvnoise::Family::kCopy) {
    mSource.CopyTo(mDest);
    return;
  }
  Host* host = GetHost();
  // One band per processor: the tiles' numbers do not depend on the split, and fewer bands
  // start inside a tile, whose earlier rows' numbers they draw past.
  GenericXYProcess process(host, &mSource, &mDest, true, 0);
  KRVNoisePass pass(host, &mSource, &mDest, mParams);
  process.Process(pass, kModeRowBlocks);
}
