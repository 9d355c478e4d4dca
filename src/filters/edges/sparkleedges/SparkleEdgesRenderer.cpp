/*
 * Turns the key frame into the parameter record and then drives the sparkle passes over the
 * destination. The constructor reads the sliders, scales them to the frame and sizes the sparkle
 * grid, so the inverse scales must already be in the record. Render blurs the source's alpha into
 * the map, converts it to strength, and then either shows the map or places, prepares and
 * composites. The passes communicate through the record and the destination, and the destructor
 * empties the record's map and sparkles.
 */
#include "filters/edges/sparkleedges/SparkleEdgesRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/edges/common/EdgeMapBlur.h"
#include "filters/edges/sparkleedges/SparkleEdgesParamIds.h"
#include "filters/edges/sparkleedges/SparkleEdgesPass.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "params/BaseKeyFrame.h"

namespace SparkleEdgesFilterNS {

namespace {

// The map blur takes this share of the edge ranges.
constexpr float kRangeShare = 0.673f;
// The frame area at which sizes are as entered: 648 x 486 full-resolution pixels.
constexpr double kReferenceArea = 314928.0;
// An edge range of 100 is a quarter of the reference frame's 648-pixel width.
constexpr float kRangeScale = 0.01f * 0.25f * 720.0f * 0.9f;
constexpr float kLeastSize = 0.0001f;
constexpr float kLeastGrid = 0.0001f;

// The test for not a number has to come first, because std::clamp would hand such a value through
// unchanged.
float Slider(BaseKeyFrame& keyFrame, uint32_t id, SliderRange range) {
  const float v = keyFrame.GetParamValue(id).Float();
  return std::isnan(v) ? range.fallback : std::clamp(v, range.low, range.high);
}

bool Checked(BaseKeyFrame& keyFrame, uint32_t id) { return keyFrame.GetParamValue(id).Int() != 0; }

// A colour byte as a fraction of the build's white, after the build's widening.
float ColourFraction(uint8_t byte) {
#if defined(KRV_BUILD_FLOAT)
  return float(byte) * 0.003921569f;
#elif defined(KRV_BUILD_8BIT)
  return float(byte) / 255.0f;
#else
  // Byte 255 is set apart because (255 * 257) >> 1 is 32767, one short of full white. Byte 128
  // gives 16448, or about 0.502.
  const uint32_t wide = byte == 255 ? 32768u : (uint32_t(byte) * 257u) >> 1;
  return float(wide) / 32768.0f;
#endif
}

PixFloat Colour(BaseKeyFrame& keyFrame, uint32_t id) {
  const Pix32 c = keyFrame.GetParamValue(id).Colour();
  return PixFloat{{ColourFraction(c.alpha), ColourFraction(c.red), ColourFraction(c.green), ColourFraction(c.blue)}};
}

bool HasPixels(const PixWorld& image) { return ViewOf(image.GetImage()).Holds(kBuildBitsPerPixel); }

// Star coverage divides by both sizes, so an exact zero is replaced.
float NonZero(float size) { return size == 0.0f ? kLeastSize : size; }

}  // namespace

SparkleEdgesRenderer::SparkleEdgesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                           const PixWorld& dest, SparkleEdgesParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  SparkleEdgesParams& p = params;
  const long width = HasPixels(dest) ? dest.GetWidth() : 0, height = HasPixels(dest) ? dest.GetHeight() : 0;
  const float w = float(std::max(width, 0L)), h = float(std::max(height, 0L));
  const float sx = p.mInverseScaleX, sy = p.mInverseScaleY;
  // Makes sizes follow the full-resolution frame. A 1296 x 972 frame at scales of 1 gives d = 2,
  // while 324 x 243 at scales of 2 is the reference frame again and gives d = 1.
  const float d = float(std::sqrt(double(w) * double(h) * double(sx) * double(sy) / kReferenceArea));

  // Cut to a whole number first, so a slider at 10.7 gives 500 and later 10 cells.
  p.mDensity = int32_t(Slider(keyFrame, kDensityID, kDensityRange)) * 50;
  p.mHSize = 0.25f * Slider(keyFrame, kHSizeID, kSizeRange) / sx * d;
  // The linked height goes through full resolution: with sx = 1 and sy = 2 it is half of mHSize in
  // destination rows, which looks equally large.
  p.mVSize = Checked(keyFrame, kLinkSizeID) ? sx * p.mHSize / sy : 0.25f * Slider(keyFrame, kVSizeID, kSizeRange) / sy * d;
  p.mHSize = NonZero(p.mHSize);
  p.mVSize = NonZero(p.mVSize);
  // Offset 0 puts the band at half alpha, and offset 1 moves it down to alpha 0.
  p.mEdgeLevel = 0.5f - 0.5f * Slider(keyFrame, kEdgeOffsetID, kEdgeOffsetRange);
  p.mSensitivity = Slider(keyFrame, kEdgeSensitivityID, kEdgeSensitivityRange) * 0.01f;
  // A range of 100 at d = 1 becomes 162 pixels, of which the map blur takes about 109.
  p.mHEdgeRange = Slider(keyFrame, kHEdgeRangeID, kEdgeRangeRange) * kRangeScale * d;
  p.mVEdgeRange = Checked(keyFrame, kLinkRangeID) ? p.mHEdgeRange
                                                   : Slider(keyFrame, kVEdgeRangeID, kEdgeRangeRange) * kRangeScale * d;
  p.mStrength = Slider(keyFrame, kStrengthID, kStrengthRange) * 0.02f;
  p.mColorA = Colour(keyFrame, kColorAID);
  p.mColorB = Colour(keyFrame, kColorBID);
  p.mColorRandomness = Slider(keyFrame, kColorRandomnessID, kColorRandomnessRange) * 0.01f;
  p.mOrbitSpeed = Slider(keyFrame, kOrbitSpeedID, kOrbitSpeedRange) * 0.01f * 20.0f;
  p.mOrbitSize = Slider(keyFrame, kOrbitSizeID, kOrbitSizeRange) * 0.5f * d;
  // Kept off 0 and 1 so that a flash cycle has both a lit and a dark part.
  p.mViewable = std::clamp(Slider(keyFrame, kViewableID, kViewableRange) * 0.01f, 0.0001f, 0.9999f);
  p.mFlashFrequency = Slider(keyFrame, kFlashFrequencyID, kFlashFrequencyRange);
  p.mFadeFlash = Checked(keyFrame, kFadeFlashID) ? 1.0f : 0.0f;
  const int32_t option = keyFrame.GetParamValue(kCompositeOptionsID).Int();
  p.mCompositeOption = option >= kMatteOnTop && option <= kKeyInverse ? option : kMatteOnTop;
  p.mBorderOption = keyFrame.GetParamValue(kBorderOptionsID).Int();
  p.mShowMap = Checked(keyFrame, kShowMapID) ? 1 : 0;
  p.mSourceOpacity = Slider(keyFrame, kSourceOpacityID, kSourceOpacityRange) * 0.01f;
  p.mSeed = int32_t(0.5f + Slider(keyFrame, kRandomSeedID, kSeedRange));

  // The map view uses no sparkles, and without a frame area the ratios below would divide by zero.
  if (p.mShowMap != 0 || width <= 0 || height <= 0) return;
  const double cells = double(p.mDensity) / 50.0;
  const double across = double(w) * double(sx), down = double(h) * double(sy);
  // Shares the cells out by the frame's shape so that they come out square. For 10 cells on 1600 x
  // 400 the grid is about 20 x 5, a spacing of 80 both ways, with half counts 10 and 2 and so 21 x
  // 5 = 105 records. The small addition keeps the grid above zero at density 0, where one central
  // record remains.
  p.mGridX = std::max(float(cells * std::sqrt(across / down)) + kLeastGrid, kLeastGrid);
  p.mGridY = std::max(float(cells * std::sqrt(down / across)) + kLeastGrid, kLeastGrid);
  p.mHalfColumns = int32_t(0.5f * p.mGridX);
  p.mHalfRows = int32_t(0.5f * p.mGridY);
  p.mParticleCount = (2 * p.mHalfRows + 1) * (2 * p.mHalfColumns + 1);
  // The placement pass checks this size against the half counts, so they must change together.
  p.mParticles.assign(size_t(p.mParticleCount), SparkleParticle{});
}

SparkleEdgesRenderer::~SparkleEdgesRenderer() {
  mParams.mSparkleMap.reset();
  mParams.mParticles.clear();
  // Clearing alone would keep the storage in the record, which outlives the renderer.
  mParams.mParticles.shrink_to_fit();
}

bool SparkleEdgesRenderer::RunPass(int32_t mode) {
  GenericXYProcess process(GetHost(), &mSource, &mDest, false, 0);
  SparkleEdgesPass pass(GetHost(), &mSource, &mDest, mParams, mode);
  return process.Process(pass, kModeRowBlocks);
}

void SparkleEdgesRenderer::Render() {
  if (!HasPixels(mSource) || !HasPixels(mDest) || mDest.GetWidth() <= 0 || mDest.GetHeight() <= 0) return;
  PrepFloat32Map();
  Host* host = GetHost();
  // PrepFloat32Map returns nothing, so the host is asked here before the map is used.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  if (RunPass(kStrengthPass)) return;
  if (mParams.mShowMap != 0) {
    RunPass(kShowMapPass);
    return;
  }
  // Each band fills only the records whose centre row it holds; the others stay invisible.
  for (SparkleParticle& p : mParams.mParticles) p.visible = 0;
  // Both must finish before compositing, which reads the records and blends onto the prepared
  // pixels. A stop in the first skips the second.
  if (RunPass(kPlacementPass) || RunPass(kPrepDestPass)) return;
  RunPass(kCompositePass);
}

void SparkleEdgesRenderer::PrepFloat32Map() {
  mParams.mSparkleMap = EdgeMap::BlurredChannelMap(mSource, kFloatMapAlpha, kRangeShare * mParams.mHEdgeRange,
                                                   kRangeShare * mParams.mVEdgeRange, mParams.mBorderOption, mParams,
                                                   GetHost());
}

// Does nothing until PrepFloat32Map has made a map.
void SparkleEdgesRenderer::BlurSparkleFloatMap(float horizontal, float vertical, bool twoPasses) {
  if (mParams.mSparkleMap == nullptr) return;
  EdgeMap::Blur(*mParams.mSparkleMap, horizontal, vertical, mParams.mBorderOption, mParams, GetHost(), twoPasses);
}

}  // namespace SparkleEdgesFilterNS
