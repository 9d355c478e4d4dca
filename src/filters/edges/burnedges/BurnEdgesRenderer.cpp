#include "filters/edges/burnedges/BurnEdgesRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "filters/edges/burnedges/BurnEdgesParamIds.h"
#include "filters/edges/burnedges/BurnEdgesPass.h"
#include "filters/edges/common/EdgeMapBlur.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "params/BaseKeyFrame.h"

namespace BurnEdgesFilterNS {

namespace {

constexpr int kOutOfMemory = 4;
// The map blur and the cut edge's smoothing take this share of their widths.
constexpr float kWidthShare = 0.673f;
// The grain's two blur passes per unit of "Texture Grain Size" / 100.
constexpr float kGrainBlur = 10.0f * 0.891724944f;
constexpr float kLeastTexture = 0.001f;
constexpr float kLeastGrain = 0.005f;
constexpr float kLeastFadeWidth = 0.0001f;

float Slider(BaseKeyFrame& keyFrame, uint32_t id, SliderRange range) {
  const float v = keyFrame.GetParamValue(id).Float();
  return std::isnan(v) ? range.fallback : std::clamp(v, range.low, range.high);
}

// A colour parameter on the build's channel scale.
PixFloat ZoneColor(BaseKeyFrame& keyFrame, uint32_t id) {
  const Pix32 c = keyFrame.GetParamValue(id).Colour();
  auto level = [](uint8_t byte) {
#if defined(KRV_BUILD_FLOAT)
    return float(byte) * 0.003921569f;
#elif defined(KRV_BUILD_8BIT)
    return float(byte);
#else
    return byte == 255 ? 32768.0f : float((uint32_t(byte) * 257u) >> 1);
#endif
  };
  return PixFloat{{level(c.alpha), level(c.red), level(c.green), level(c.blue)}};
}

bool HasPixels(const PixWorld& image) { return ViewOf(image.GetImage()).Holds(kBuildBitsPerPixel); }

}  // namespace

BurnEdgesRenderer::BurnEdgesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                     const PixWorld& dest, BurnEdgesParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  BurnEdgesParams& p = params;
  p.mHighQuality = host != nullptr && host->GetQuality() == 2 ? 1 : 0;
  p.mBurnWidth = Slider(keyFrame, kBurnWidthID, kBurnWidthRange);
  p.mConformAlpha = keyFrame.GetParamValue(kConformAlphaID).Int() != 0;
  p.mDisappearingEdge = keyFrame.GetParamValue(kDisappearingEdgeID).Int() != 0 ? 1 : 0;
  if (!p.mConformAlpha) p.mDisappearingEdge = 1;
  p.mZoneColors[0] = p.mZoneColors[1] = ZoneColor(keyFrame, kColor1ID);
  p.mZoneColors[2] = ZoneColor(keyFrame, kColor2ID);
  p.mZoneColors[3] = ZoneColor(keyFrame, kColor3ID);
  p.mZoneColors[4] = ZoneColor(keyFrame, kColor4ID);
  p.mColorBlend = Slider(keyFrame, kColorBlendID, kColorBlendRange) / 100.0f;
  p.mProgression = Slider(keyFrame, kBurnProgressionID, kBurnProgressionRange) / 100.0f - 0.3f;
  p.mTexture = Slider(keyFrame, kTextureAmountID, kTextureAmountRange) * 5.0f / 100.0f;
  p.mGrain = Slider(keyFrame, kTextureGrainSizeID, kTextureGrainSizeRange) / 100.0f;
  p.mIntensity = Slider(keyFrame, kBurnIntensityID, kBurnIntensityRange) / 100.0f;
  p.mBorderMode = keyFrame.GetParamValue(kLayerBorderOptionsID).Int();
  p.mAddOriginal = Slider(keyFrame, kAddOriginalID, kAddOriginalRange) / 100.0f;
  if (p.mTexture < kLeastTexture) p.mGrain = 0.0f;
  p.mFadeWidth = std::max(Slider(keyFrame, kFadeWidthID, kFadeWidthRange) / 100.0f * 4.0f, kLeastFadeWidth);
  p.mFadeScale = 1.0f / p.mFadeWidth;
}

BurnEdgesRenderer::~BurnEdgesRenderer() { mParams.mBurnMap.reset(); }

bool BurnEdgesRenderer::StopRequested() const {
  Host* host = GetHost();
  return host != nullptr && host->ProgressReport(0, 0, true);
}

void BurnEdgesRenderer::Render() {
  if (!HasPixels(mSource) || !HasPixels(mDest)) return;
  PrepFloat32Map();
  if (StopRequested()) return;
  if (mParams.mTexture > kLeastTexture && RunPass(kTexturePass)) return;
  if (StopRequested()) return;
  if (mParams.mGrain > kLeastGrain) {
    const float grain = mParams.mGrain * kGrainBlur;
    BlurBurnFloatMap(grain, grain, true);
  }
  if (StopRequested()) return;
  if (RunPass(kBurnPass) || StopRequested()) return;
  if (mParams.mDisappearingEdge == 1 && mParams.mHighQuality == 1 && SmoothCutEdge()) return;
  if (mParams.mConformAlpha) RunPass(kConformPass);
}

void BurnEdgesRenderer::PrepFloat32Map() {
  const float amount = kWidthShare * mParams.mBurnWidth;
  mParams.mBurnMap =
      EdgeMap::BlurredChannelMap(mSource, kFloatMapAlpha, amount, amount, mParams.mBorderMode, mParams, GetHost());
}

void BurnEdgesRenderer::BlurBurnFloatMap(float horizontal, float vertical, bool twoPasses) {
  if (mParams.mBurnMap == nullptr) return;
  EdgeMap::Blur(*mParams.mBurnMap, horizontal, vertical, mParams.mBorderMode, mParams, GetHost(), twoPasses);
}

bool BurnEdgesRenderer::RunPass(int32_t mode) {
  GenericXYProcess process(GetHost(), &mSource, &mDest, false, 0);
  BurnEdgesPass pass(GetHost(), &mSource, &mDest, mParams, mode);
  return process.Process(pass, kModeRowBlocks);
}

// About one pixel of triangle blur at any resolution, applied to the cut edge's alpha only.
// The alpha of the destination blurred as a whole (a triangle over premultiplied pixels) is
// the triangle blur of its alpha alone: that is blurred as a map, in the float passes in every
// build (the integer passes truncate each sum, which leaves the cut edge's alpha up to four
// 8-bit levels below the float build's), and written back.
bool BurnEdgesRenderer::SmoothCutEdge() {
  Host* host = GetHost();
  const float sx = mParams.mInverseScaleX, sy = mParams.mInverseScaleY;
  const float d = std::sqrt(sx * sx + sy * sy);
  // The map blur widens its radii and divides the horizontal one by the pixel aspect.
  Float32MapBlur blur;
  blur.horizontal = kWidthShare * d * mParams.mDownsampleX / Float32Map::kRadiusWidening;
  blur.vertical = kWidthShare * d * mParams.mDownsampleY / Float32Map::kRadiusWidening;
  const float aspect = host != nullptr ? host->GetPixelAspect() : 1.0f;
  if (aspect > 0.0f) blur.horizontal *= aspect;
  blur.host = host;
  try {
    mParams.mSmoothedAlpha = std::make_unique<Float32Map>(mDest, kFloatMapAlpha, 0, false, blur);
  } catch (const std::bad_alloc&) {
    throw kOutOfMemory;
  }
  if (StopRequested()) return true;
  const bool stopped = RunPass(kSmoothedAlphaPass);
  mParams.mSmoothedAlpha.reset();
  return stopped;
}

}  // namespace BurnEdgesFilterNS
