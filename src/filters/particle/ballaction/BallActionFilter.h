// "KRV Diza Rivira": the layer rebuilt as a field of lit balls on a grid, scattered, twisted
// and seen in perspective (BallActionRenderer). With "Apply AE Mask" the layer's masks are
// first painted as glue strokes and the balls are made from the painted image. The pixel
// chooser can mask the source first, mask the result after, and scale the balls' size,
// scatter and twist by its weight.
#pragma once

#include <cstdint>
#include <span>

#include "filters/particle/ballaction/BallActionParams.h"
#include "filters/particle/common/ParticleFilter.h"

namespace BallActionFilterNS {

inline constexpr int32_t kFilterID = particlefamily::kDizaRiviraID;

// "Apply AE Mask" and the option group of the pixel chooser.
inline constexpr uint32_t kApplyAEMaskID = 0x7A011F;
inline constexpr uint32_t kMaskSourceID = 0x88000F;
inline constexpr uint32_t kMaskResultID = 0x880010;
inline constexpr uint32_t kModifyBallSizeID = 0x880011;
inline constexpr uint32_t kModifyScatterID = 0x880012;
inline constexpr uint32_t kModifyTwistAngleID = 0x880013;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class BallActionFilter : public ParticleFilter {
 public:
  BallActionFilter();
  ~BallActionFilter() override;

  // The ball parameters' descriptions, replacing whatever the map held for them.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // "Mix with Original" replaced; the chooser options, the mask-path and stroke groups where
  // missing.
  void InitParameterMap2(ParamDescription& map, unsigned flags);
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The stroke entities of the last render's masks (0 without the mask road or masks).
  int32_t MaskPathCount() const { return mMaskPathCount; }

 protected:
  // The mask road: the masks painted as strokes into dest, then copied into the working
  // image and dest cleared. A non-zero answer ends the render. Virtual so that a test can
  // look at what the road made.
  virtual PF_Err PaintMaskStrokes(const PixWorld& dest, PixWorld& work);

 private:
  int32_t mMaskPathCount = 0;
};

}  // namespace BallActionFilterNS
