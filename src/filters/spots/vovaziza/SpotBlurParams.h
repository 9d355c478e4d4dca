// The per-frame record of the Vova Ziza renderer: what the key frame asks, prepared by the
// renderer, and the state of the blur pass being run.
#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class PixWorld;
class SpotShape;
class VariablePWBlur;

namespace SpotBlurFilterNS {

class SpotBlurParams : public BaseGenericXYParams {
 public:
  SpotBlurParams(FilterShell& filter, const PixWorld& destination);
  SpotBlurParams(Host* host, const PixWorld& destination);
  ~SpotBlurParams() override;
  SpotBlurParams(const SpotBlurParams&) = delete;
  SpotBlurParams& operator=(const SpotBlurParams&) = delete;

  // Owns the shape; a previous one is deleted.
  void InstallSpotShape(SpotShape* shape);

  int32_t mInverse = 0;  // an "Inverse" composite option
  int32_t mMatte = 0;    // "Matte Blur", "Matte Inverse Blur"
  int32_t mKey = 0;      // "Key Blur", "Key Inverse Blur"
  int32_t mQuality = 0;  // 0 Fast, 1 Standard, 2 Best
  bool mBlurAlpha = false;
  bool mApplyMatte = false;  // the pass being run writes the matte or key
  float mRadius = 0.0f;      // full radius in full-resolution pixels
  float mPassScale = 1.0f;   // radius factor of the pass being run
  int32_t mPreviewMode = 0;  // 0 Off, 1 View Gradient, 2 Mask Gradient
  const VariablePWBlur* mBlur = nullptr;  // tables of the pass being run
  SpotShape* mSpotShape = nullptr;
};

}  // namespace SpotBlurFilterNS
