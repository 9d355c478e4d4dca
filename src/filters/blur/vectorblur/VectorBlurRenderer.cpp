/*
 * Turns key frame settings into a shared parameter snapshot, softens one channel of the map source
 * into a float map, and runs a row pass that blurs each pixel along a vector taken from that map.
 * The constructor must run first: it fills the lengths and the reciprocal table that the rest
 * relies on. Render checks sizes, returns early for a negligible length, builds the map and only
 * then creates the pass, which holds a reference to the same snapshot. The destructor empties the
 * map and the table, so a pass must not outlive the renderer.
 */
#include "filters/blur/vectorblur/VectorBlurRenderer.h"

#include <cmath>

#include "filters/blur/vectorblur/VectorBlurPass.h"
#include "image/BuildPixel.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "host/Host.h"

namespace VectorBlurFilterNS {

namespace {

constexpr float kDegreesToRadians = float(M_PI / 180.0);
constexpr float kMinLength = 1e-5f;
// Two triangle passes of this share of the softness make one soft blur.
constexpr float kSoftnessShare = 0.7037037f;
constexpr float kSoftnessScale = 0.5625f;
constexpr int32_t kInternalError = 512;

// The map constructor's threshold and the blur's white level: the channel's own scale.
#if defined(KRV_BUILD_FLOAT)
constexpr Float32MapThreshold kMapThreshold = 0.5f;
#else
constexpr Float32MapThreshold kMapThreshold = Float32MapThreshold(kBuildWhiteLevel);
#endif
constexpr float kMapWhite = BuildTraits::kIsInteger ? float(kBuildWhiteLevel) : 1.0f;

}  // namespace

// The popup items and the map codes are separate enumerations, so the pairing is spelled out here.
// The luminance item takes the lightness code; the luminance code is reached only through the
// default.
Float32MapChannel MapChannelCode(int32_t item) {
  switch (item) {
    case kMapRed: return kFloatMapRed;
    case kMapGreen: return kFloatMapGreen;
    case kMapBlue: return kFloatMapBlue;
    case kMapAlpha: return kFloatMapAlpha;
    case kMapLuminance: return kFloatMapLightnessByAlpha;
    case kMapLightness: return kFloatMapAverageByAlpha;
    case kMapHue: return kFloatMapHue;
    case kMapSaturation: return kFloatMapSaturation;
    default: return kFloatMapLuminanceByAlpha;
  }
}

VectorBlurRenderer::VectorBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                       const PixWorld& dest, VectorBlurParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  VectorBlurParams& p = mParams;
  p.mEdgeMode = keyFrame.GetParamValue(kIgnoreEdgePixelsID).Int() != 0 ? kEdgeIgnore : kEdgeTransparent;
  p.mVectorType = keyFrame.GetParamValue(kVectorTypeID).Int();
  p.mAngularOffset = keyFrame.GetParamValue(kAngularOffsetID).Float() * kDegreesToRadians;
  const float texture = keyFrame.GetParamValue(kTextureID).Float();
  p.mTextureSoftening = texture * 0.002f;
  p.mTextureTurns = float(double(texture) * (2.0 * M_PI));
  // A length that is not a number (a damaged key frame) renders as none.
  const float length = keyFrame.GetParamValue(kBlurLengthID).Float() * p.mDownsampleX;
  // The bound also protects the cast to int32_t and the table size below. A length turned into 0
  // here makes Render copy the source.
  p.mLength = std::isfinite(length) && std::fabs(length) <= kMaxSampleExtent ? length : 0.0f;
  p.mMapChannel = keyFrame.GetParamValue(kBaseMapOnID).Int();
  p.mMapSoftness = keyFrame.GetParamValue(kMapSoftnessID).Float() * kSoftnessScale;
  p.mMap.reset();
  p.mHighQuality = host != nullptr && host->GetQuality() == 2;
  p.mAbsLength = std::fabs(p.mLength);
  p.mLengthSign = p.mLength >= 0.0f ? 1.0f : -1.0f;
  const int32_t whole = int32_t(p.mAbsLength);
  // A length of 10.7 gives whole = 10: 15 table entries (0 to 14) and a default of 12 samples
  // weighing 1/12 each. Even length 0 leaves 5 entries, so entry 0 exists.
  p.mReciprocalCount = whole + 5;
  p.mReciprocals = std::make_unique<float[]>(size_t(p.mReciprocalCount));
  p.mReciprocals[0] = 0.0f;
  for (int32_t k = 1; k < p.mReciprocalCount; ++k) p.mReciprocals[size_t(k)] = 1.0f / float(k);
  p.mDefaultSampleCount = whole + 2;
  p.mDefaultSampleWeight = 1.0f / float(p.mDefaultSampleCount);
}

VectorBlurRenderer::~VectorBlurRenderer() {
  mParams.mMap.reset();
  mParams.mReciprocals.reset();
  mParams.mReciprocalCount = 0;
}

bool VectorBlurRenderer::StopRequested() const {
  Host* host = GetHost();
  // Without a host nobody can ask for a stop, and the work runs through.
  return host != nullptr && host->ProgressReport(0, 0, true);
}

void VectorBlurRenderer::CheckSizes() const {
  // The pass indexes the map and the weights by destination coordinates and reads the source
  // through the map's rows: all four must agree.
  const long w = mDest.GetWidth(), h = mDest.GetHeight();
  const PixWorld* mapSource = mParams.mMapSource != nullptr ? mParams.mMapSource : &mSource;
  const bool same = mSource.GetWidth() == w && mSource.GetHeight() == h && mapSource->GetWidth() == w &&
                    mapSource->GetHeight() == h;
  const ChannelProcessMap* weights = mParams.mChooserWeights;
  if (!same || (weights != nullptr && (weights->Columns() != w || weights->Rows() != h))) throw kInternalError;
}

void VectorBlurRenderer::PrepFloat32Map(const PixWorld& image, int32_t item, float softness) {
  mParams.mMap = std::make_unique<Float32Map>(image, MapChannelCode(item), false, kMapThreshold, 0, false);
  // A stop here leaves the map unblurred; Render asks again before using it.
  if (StopRequested()) return;
  // A Map Softness of 16 is 9 after the constructor's scaling and about 6.33 in each pass at full
  // size.
  const float horizontal = softness * mParams.mDownsampleX * kSoftnessShare;
  const float vertical = softness * mParams.mDownsampleY * mParams.mFieldAspectY * kSoftnessShare;
  for (int pass = 0; pass < 2; ++pass) {
    // The map is both input and output, so the second pass softens the first one's result.
    mParams.mMap->BlurMapToMap(horizontal, vertical, GetHost(), mParams.mMap.get(), kMapWhite, false);
  }
}

void VectorBlurRenderer::Render() {
  CheckSizes();
  // Tested before the map is built, since a plain copy needs none.
  if (mParams.mAbsLength < kMinLength) {
    mDest.Duplicate(mSource);
    return;
  }
  PrepFloat32Map(mParams.mMapSource != nullptr ? *mParams.mMapSource : mSource, mParams.mMapChannel,
                 mParams.mMapSoftness);
  if (StopRequested()) return;
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  VectorBlurPass pass(host, &mSource, &mDest, mParams);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace VectorBlurFilterNS
