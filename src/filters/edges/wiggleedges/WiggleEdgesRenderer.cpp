/*
 * Converts the key frame into working values in the constructor, then Render builds, disturbs and
 * blurs the edge map, turns it into mattes and lays the line over or under the source. The
 * destination doubles as workspace, holding mattes or the working source along the way, so an
 * early stop can leave an unfinished image there. Most stages depend on what the previous one left
 * in the record or destination, so their order matters.
 */
#include "filters/edges/wiggleedges/WiggleEdgesRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "filters/color/common/ColourParameter.h"
#include "filters/edges/common/EdgeMapBlur.h"
#include "filters/edges/wiggleedges/WiggleEdgesParamIds.h"
#include "filters/edges/wiggleedges/WiggleEdgesPass.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/convolve/PointConvolutions.h"
#include "pixelops/rgbmix/LayeredComposite.h"

namespace WiggleEdgesFilterNS {

namespace {

// Thrown as a plain int; std::bad_alloc is turned into the same value, so both kinds of allocation
// failure in the compositing stage look alike to the caller.
constexpr int kOutOfMemory = 4;
constexpr float kLeastThreshold = 0.0001f;
constexpr float kGreatestThreshold = 0.9999f;
constexpr float kLeastSpacing = 0.0001f;
// The band is 0.2 - r0 / 1000 before scaling, so it would fall below this once r0 passes 160; the
// floor keeps the pass's division by it positive.
constexpr float kLeastBand = 0.04f;
// The impulse grid keeps at most this many points either side of the centre along each axis.
constexpr float kMostGridPoints = 4096.0f;
// The map's first blur and the second blur's share of their radii.
constexpr float kFirstBlurShare = 0.673f;
constexpr float kSecondBlurShare = 0.755f;
constexpr float kSecondBlurSpacings = 1.3f;
constexpr float kRandomizedSpread = 0.4f;

// NaN is tested first because std::clamp would let it through.
float Slider(BaseKeyFrame& keyFrame, uint32_t id, SliderRange range) {
  const float v = keyFrame.GetParamValue(id).Float();
  return std::isnan(v) ? range.fallback : std::clamp(v, range.low, range.high);
}

// A popup item, or 0 (the first item) beyond a list of `count` items.
int32_t Item(BaseKeyFrame& keyFrame, uint32_t id, int32_t count) {
  const int32_t v = keyFrame.GetParamValue(id).Int();
  return v >= 0 && v < count ? v : 0;
}

// Fractions serve float builds and Levels integer builds; the line pass picks between them.
PixFloat Fractions(Pix32 c) {
  constexpr float k = 1.0f / 255.0f;
  return PixFloat{{float(c.alpha) * k, float(c.red) * k, float(c.green) * k, float(c.blue) * k}};
}

PixFloat Levels(Pix32 c) {
  using colorfamily::ColourByteOfBuild;
  return PixFloat{{float(ColourByteOfBuild(c.alpha)), float(ColourByteOfBuild(c.red)),
                   float(ColourByteOfBuild(c.green)), float(ColourByteOfBuild(c.blue))}};
}

Float32MapChannel EdgeChannel(int32_t value) {
  switch (value) {
    case 0: return kFloatMapRed;
    case 1: return kFloatMapGreen;
    case 2: return kFloatMapBlue;
    case 3: return kFloatMapAlpha;
    case 4: return kFloatMapLuminanceByAlpha;
    case 5: return kFloatMapAverageByAlpha;
    case 6: return kFloatMapHue;
    case 7: return kFloatMapSaturation;
    default: return kFloatMapLuminance;
  }
}

bool HasPixels(const PixWorld& image) { return ViewOf(image.GetImage()).Holds(kBuildBitsPerPixel); }

}  // namespace

// Moves the two soft dissolves to the end and closes the gap they leave: 19 becomes 33, 20 becomes
// 34, 21 becomes 19 and 34 becomes 32.
int32_t CompositeMenuMode(int32_t item) {
  if (item == 19) return 33;
  if (item == 20) return 34;
  return item >= 21 ? item - 2 : item;
}

// Sizes are derived from m, the shorter full-resolution side in whole pixels, so the look follows
// the layer's size and not the preview resolution. A size that is not finite and positive gives 0.
WiggleEdgesRenderer::WiggleEdgesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                         const PixWorld& dest, WiggleEdgesParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  WiggleEdgesParams& p = params;
  const float xS = p.mScaleX, yS = p.mScaleY;
  const float fullWidth = float(dest.GetWidth()) / xS, fullHeight = float(dest.GetHeight()) / yS;
  const float smaller = std::min(fullWidth, fullHeight);
  const float m = std::isfinite(smaller) && smaller > 0.0f ? std::trunc(smaller) : 0.0f;

  const float sensitivity = Slider(keyFrame, kEdgeSensitivityID, kEdgeSensitivityRange);
  const float f = 1.0f - sensitivity / 100.0f;
  // Lower sensitivity means a wider blur: with m 1000, a setting of 50 gives 1.5 + 0.24 * 1000 *
  // 0.25 = 61.5, while 100 leaves 1.5.
  const float r0 = 1.5f + 0.24f * m * f * f;
  const float offset = Slider(keyFrame, kEdgeOffsetID, kEdgeOffsetRange);
  float t = 0.5f - 0.5f * offset;
  if (t <= kLeastThreshold) t = kLeastThreshold;
  if (t >= kGreatestThreshold) t = kGreatestThreshold;
  p.mThreshold = t;

  const float frequency = Slider(keyFrame, kFrequencyID, kFrequencyRange);
  const float spacing = m * 0.333f / (frequency + 2.0f);
  // A thin layer would ask for millions of grid points along its long side.
  const float leastSpacing =
      std::max(kLeastSpacing, std::max(0.5f * fullWidth, 0.5f * fullHeight) / kMostGridPoints);
  // For an 8192 by 10 layer at frequency 20 the plain spacing is about 0.15; the floor raises it
  // to 1, so half the long side needs 4096 points.
  p.mGridSpacing = std::isfinite(leastSpacing) ? std::max(spacing, leastSpacing) : kLeastSpacing;

  const float amplitude = Slider(keyFrame, kAmplitudeID, kAmplitudeRange);
  const float w10 = p.mGridSpacing / 10.0f;
  // Strength grows with the square of the spacing, so sparser impulses are stronger: doubling the
  // spacing alone gives four times the push. The two scales adjust it to the rendered pixel size.
  p.mAmplitude = 3.0f * (0.5f * amplitude) * 0.05f * m / (1.0f + r0) * (w10 * w10) * xS * yS;
  const float lineWidth = Slider(keyFrame, kLineWidthID, kLineWidthRange);
  // With m 1000, width 50 and r0 61.5 this comes to about 0.065 of the map's range.
  p.mLineWidth = 0.2f * lineWidth * 0.1f * m / (r0 + 16.0f) * 0.5f * 0.01f;

  const Pix32 centre = keyFrame.GetParamValue(kCenterColorID).Colour();
  const Pix32 outer = keyFrame.GetParamValue(kOuterColorID).Colour();
  p.mCenterColor = Fractions(centre);
  p.mOuterColor = Fractions(outer);
  p.mCenterLevels = Levels(centre);
  p.mOuterLevels = Levels(outer);
  p.mCenterOpacity = Slider(keyFrame, kCenterOpacityID, kColorOpacityRange) / 100.0f;
  p.mOuterOpacity = Slider(keyFrame, kOuterOpacityID, kColorOpacityRange) / 100.0f;
  p.mSourceOpacity = Slider(keyFrame, kSourceOpacityID, kSourceOpacityRange) / 100.0f;
  p.mCompositeOrder = Item(keyFrame, kCompositeOrderID, 2);
  p.mApplyMode = CompositeMenuMode(keyFrame.GetParamValue(kApplyModeID).Int());
  p.iLineKey = Item(keyFrame, kLineKeyID, 3);
  p.iAreaKey = Item(keyFrame, kAreaKeyID, 3);
  p.iFill = Item(keyFrame, kAreaFillID, 3);
  p.mLayerBorder = keyFrame.GetParamValue(kLayerBorderID).Int();
  p.mSpeed = Slider(keyFrame, kSpeedID, kSpeedRange);
  p.mFreeze = Slider(keyFrame, kFreezeID, kFreezeRange);
  p.mCycleSpread = keyFrame.GetParamValue(kWiggleCycleID).Int() == kCycleRandomize ? kRandomizedSpread : 0.0f;
  // Adding 0.5 before truncating rounds to nearest, which holds because the clamped seed is never
  // negative.
  p.mSeed = int32_t(Slider(keyFrame, kRandomSeedID, kRandomSeedRange) + 0.5f);
  p.mHighQuality = host != nullptr && host->GetQuality() == 2 ? 1 : 0;
  p.mShowMap = keyFrame.GetParamValue(kShowWiggleMapID).Int() != 0;
  p.mEdgeChannel = keyFrame.GetParamValue(kEdgeChannelID).Int();

  constexpr float white = float(BuildTraits::kWhite);
  p.mThresholdCopy = t;
  // Level, band and amplitude move to the map's channel scale here; the threshold stays a fraction
  // because the matte pass converts the map's values to fractions itself.
  p.mImpulseLevel = float(double(t) + 0.05) * white;
  p.mImpulseBand = std::max(0.1f + 0.1f * (1.0f - r0 / 100.0f), kLeastBand) * white;
  p.mAmplitude *= white;
  p.mFirstBlurX = p.mFirstBlurY = r0;
  p.mSecondBlurX = p.mSecondBlurY = kSecondBlurSpacings * spacing;
}

// The record outlives the renderer, so the map is released here and not left until the record
// goes.
WiggleEdgesRenderer::~WiggleEdgesRenderer() { mParams.mEdgeMap.reset(); }

bool WiggleEdgesRenderer::StopRequested() const {
  Host* host = GetHost();
  return host != nullptr && host->ProgressReport(0, 0, true);
}

void WiggleEdgesRenderer::PrepFloat32Map() {
  const float radius = kFirstBlurShare * mParams.mFirstBlurX, vertical = kFirstBlurShare * mParams.mFirstBlurY;
  mParams.mEdgeMap = EdgeMap::BlurredChannelMap(mSource, EdgeChannel(mParams.mEdgeChannel), radius, vertical,
                                                mParams.mLayerBorder, mParams, GetHost());
}

// A skipped blur leaves the map as it was; Render's later stop checks end the work.
void WiggleEdgesRenderer::BlurWiggleFloatMap(float horizontal, float vertical, bool twice) {
  if (mParams.mEdgeMap == nullptr || StopRequested()) return;
  EdgeMap::Blur(*mParams.mEdgeMap, horizontal, vertical, mParams.mLayerBorder, mParams, GetHost(), twice);
}

// True makes Render give up, as when the host asks to stop.
bool WiggleEdgesRenderer::RunPass(int32_t mode, const PixWorld& source, const PixWorld& dest) {
  GenericXYProcess process(GetHost(), &source, &dest, false, 0);
  WiggleEdgesPass pass(GetHost(), &source, &dest, mParams, mode);
  return process.Process(pass, kModeRowBlocks);
}

void WiggleEdgesRenderer::Render() {
  if (!HasPixels(mSource) || !HasPixels(mDest)) return;
  PrepFloat32Map();
  // The impulses go in before the second blur, which spreads each small splat into a smooth bump.
  if (mParams.mEdgeMap == nullptr || RunPass(eWiggleAddImpulse, mSource, mDest)) return;
  BlurWiggleFloatMap(kSecondBlurShare * mParams.mSecondBlurX, kSecondBlurShare * mParams.mSecondBlurY, true);
  if (RunPass(eWiggleCreateAlphaInfo, mSource, mDest)) return;
  // The map replaces the mattes just written to the destination, and nothing is composited after
  // it.
  if (mParams.mShowMap) {
    RunPass(eWiggleShowMap, mSource, mDest);
    return;
  }
  if (mParams.mHighQuality == 1 && StopRequested()) return;
  try {
    // The second image of the destination's size: the working source the line pass writes its
    // opacities and keys into, or, where the alpha-info image is smoothed, the smoothed image
    // (the destination then takes the working source). Freed on every way out.
    PixWorld scratch;
    if (!scratch.Size(unsigned(mDest.GetWidth()), unsigned(mDest.GetHeight()), false) || !HasPixels(scratch))
      throw kOutOfMemory;
    const PixWorld* info = &mDest;
    const PixWorld* working = &scratch;
    if (mParams.mHighQuality == 1) {
      // The cross of weights 0.2 (the centre a hair less) over the straight channels.
      const FivePointConvolutionParams smoothing{0, 0.2f, 0.2f, 0.19999999f, 0.2f, 0.2f, false};
      FivePointConvolution::Render(GetHost(), mDest, scratch, smoothing);
      // The smoothed mattes are now in scratch, which frees the destination to hold the working
      // source; the roles swap to match.
      std::swap(info, working);
    }
    if (StopRequested()) return;
    if (mParams.iLineKey != kNoLineKey) {
      mParams.mAlphaInfo = std::make_unique<PixWorld>();
      if (!mParams.mAlphaInfo->Size(unsigned(mDest.GetWidth()), unsigned(mDest.GetHeight()), false) ||
          !HasPixels(*mParams.mAlphaInfo))
        throw kOutOfMemory;
      // Saved before the line pass, which overwrites the mattes with colour; the final key needs
      // the green one.
      info->CopyTo(*mParams.mAlphaInfo);
    }
    // A copy is needed because the line pass changes alpha and mSource must stay as it is. It
    // comes after the smoothing, since it may overwrite the destination's mattes.
    mSource.CopyTo(*working);
    if (RunPass(eWiggleApplyLine, *working, *info) || StopRequested()) return;
    // With a key but no fill there is no line to composite, and the destination already holds the
    // working source: copied there by the line pass, or placed there by the swap.
    if (mParams.iLineKey == kNoLineKey || mParams.iFill == kAreaInside || mParams.iFill == kAreaOutside)
      Composite(*working, *info);
  } catch (const std::bad_alloc&) {
    throw kOutOfMemory;
  }
  if (mParams.iLineKey != kNoLineKey) RunPass(eWiggleApplyFinalKeying, mSource, mDest);
}

// The line over or under the working source into the destination, which holds one of them.
void WiggleEdgesRenderer::Composite(const PixWorld& working, const PixWorld& line) {
  LayeredCompositeDataBlock block;
  block.InitForKrvIceModes(KrvIceApplyMode(mParams.mApplyMode), 100.0f, kLayeredAlphaComposite);
  const bool behind = mParams.mCompositeOrder == kBehind;
  LayeredComposite composite(behind ? line : working, behind ? working : line, mDest, block);
  const float time = mParams.mTimeHostUnits;
  // The host time seeds the composite, so it can differ from frame to frame. The limit keeps the
  // conversion to int in range, and a time outside it, or NaN, gives 0.
  composite.SetSeed(std::isfinite(time) && std::fabs(time) < 2.0e9f ? int(time) : 0);
  composite.Render(nullptr);
}

}  // namespace WiggleEdgesFilterNS
