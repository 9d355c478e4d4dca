// The per-frame record of "KRV Ruve Vovudir": the composite option, the "Add Original" factor
// and the spot, with the feather band the pass ramps alpha across.
#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class PixWorld;
class SpotShape;

namespace SpotFeatherFilterNS {

inline constexpr int32_t kFilterID = 261;
inline constexpr uint32_t kPreviewModeID = 0x92008C;
inline constexpr uint32_t kCompositeOptionsID = 0x920037;
inline constexpr uint32_t kAddOriginalID = 0x920038;

// The defaults a damaged project's values fall back to.
inline constexpr float kBorderWidthDefault = 50.0f;
inline constexpr float kCornerRoundingDefault = 20.0f;
inline constexpr float kAddOriginalDefault = 100.0f;

// "Composite Options" items; any other value keeps the outside as "Matte Inverse Spot" does.
inline constexpr int32_t kMatteSpot = 0;
inline constexpr int32_t kMatteInverseSpot = 1;

class SpotFeatherParams : public BaseGenericXYParams {
 public:
  SpotFeatherParams(FilterShell& filter, const PixWorld& destination);
  SpotFeatherParams(Host* host, const PixWorld& destination);
  ~SpotFeatherParams() override;
  SpotFeatherParams(const SpotFeatherParams&) = delete;
  SpotFeatherParams& operator=(const SpotFeatherParams&) = delete;

  // Owns the shape; a previous one is deleted.
  void InstallSpotShape(SpotShape* shape);

  float mAddOriginal = 1.0f;  // "Add Original" / 100, applied to every output alpha
  int32_t mCompositeOption = kMatteSpot;
  SpotShape* mSpotShape = nullptr;
  // The band, prepared with the spot: it runs from d = -mBandOffset to d = b - mBandOffset.
  float mBandOffset = 0.0f;
  float mInverseBorder = 0.0f;  // 1 / (b + 1e-9)
};

}  // namespace SpotFeatherFilterNS
