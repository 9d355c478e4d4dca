#pragma once

#include <cstdint>
#include <memory>

#include "image/render/BaseGenericXYParams.h"
#include "pixelops/floatmap/Float32Map.h"

class ChannelProcessMap;
class FilterShell;
class Host;
class PixWorld;

namespace VectorBlurFilterNS {

// The parameters the renderer reads from whatever key frame it is given.
inline constexpr uint32_t kVectorTypeID = 0x8F0010;
inline constexpr uint32_t kAngularOffsetID = 0x8F0011;
inline constexpr uint32_t kTextureID = 0x8F0015;
inline constexpr uint32_t kIgnoreEdgePixelsID = 0x8F002E;
inline constexpr uint32_t kBlurLengthID = 0x8F000F;
inline constexpr uint32_t kBaseMapOnID = 0x8F0013;
inline constexpr uint32_t kMapSoftnessID = 0x8F0014;
// The filter's own controls beyond them.
inline constexpr uint32_t kVectorMapLayerID = 0x8F0012;
inline constexpr uint32_t kApplyModeID = 0x840027;
inline constexpr uint32_t kApplyMixID = 0x840028;
inline constexpr uint32_t kChooserGroupStartID = 0x840014;
inline constexpr uint32_t kScaleLengthID = 0x8F0017;
inline constexpr uint32_t kAngularShiftID = 0x8F0016;
inline constexpr uint32_t kChooserGroupEndID = 0x840015;

// "Vector Type" items. 0 to 2, 5 and 6 follow the map's slope; 3 and 4 take their direction
// from the map value.
enum VectorType : int32_t {
  kNatural = 0,
  kConstantLength = 1,
  kPerpendicular = 2,
  kDirectionCenter = 3,
  kDirectionFading = 4,
  kNaturalWithOffset = 5,
  kConstantWithOffset = 6,
};

// "Base Map on" items.
enum BaseMapOn : int32_t {
  kMapRed = 0,
  kMapGreen = 1,
  kMapBlue = 2,
  kMapAlpha = 3,
  kMapLuminance = 4,
  kMapLightness = 5,
  kMapHue = 6,
  kMapSaturation = 7,
};

// Edge modes: 3 leaves samples outside the image out at high quality.
inline constexpr int32_t kEdgeTransparent = 2;
inline constexpr int32_t kEdgeIgnore = 3;

// One render's settings. The renderer fills its fields from the key frame and builds the map
// and the reciprocal table (both live as long as the snapshot); the caller fills the map
// source and the chooser's modulation.
class VectorBlurParams : public BaseGenericXYParams {
 public:
  VectorBlurParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the host's scales.
  VectorBlurParams(Host* host, const PixWorld& dest);
  ~VectorBlurParams() override;

  // 1/n for a sample count: from the table while it holds n, else computed (chooser weights
  // outside 0 .. 1 lengthen vectors past it).
  float Reciprocal(int32_t n) const {
    return n >= 0 && n < mReciprocalCount ? mReciprocals[size_t(n)] : 1.0f / float(n);
  }

  // Renderer fields.
  int32_t mVectorType = kDirectionFading;
  float mAngularOffset = 0.0f;  // radians
  float mTextureSoftening = 0.0f;
  float mTextureTurns = 0.0f;
  float mLength = 0.0f;  // render pixels
  std::unique_ptr<Float32Map> mMap;
  int32_t mMapChannel = kMapLuminance;
  float mMapSoftness = 0.0f;
  std::unique_ptr<float[]> mReciprocals;
  int32_t mReciprocalCount = 0;
  float mAbsLength = 0.0f;
  float mLengthSign = 1.0f;
  int32_t mDefaultSampleCount = 2;
  float mDefaultSampleWeight = 0.5f;
  bool mHighQuality = false;
  int32_t mEdgeMode = kEdgeIgnore;

  // Caller fields.
  const PixWorld* mMapSource = nullptr;
  const ChannelProcessMap* mChooserWeights = nullptr;  // null: every weight is 1
  bool mScaleLengthOn = false;
  float mScale = 0.0f;
  bool mAngularShiftOn = false;
  float mAngularShift = 0.0f;  // radians
};

}  // namespace VectorBlurFilterNS
