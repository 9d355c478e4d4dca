// "KRV Flo Motion": the layer pushed away from (or drawn toward) two knots by an amount that
// grows with the distance from a knot and dies away beyond its falloff; "Wrap Edges" folds
// the points pushed outside back into the layer by mirrored repetition, so the picture flows
// round the knots. The Beat Reactor may drive both amounts and "Undistort".
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"

namespace FloMotionFilterNS {

inline constexpr int32_t kFilterID = 228;

inline constexpr uint32_t kFineControlsID = 0x8E0001;
inline constexpr uint32_t kKnot1ID = 0x8E0002;  // Y under the next identifier
inline constexpr uint32_t kKnot1AmountID = 0x8E0004;
inline constexpr uint32_t kKnot2ID = 0x8E0005;  // Y under the next identifier
inline constexpr uint32_t kKnot2AmountID = 0x8E0007;
inline constexpr uint32_t kWrapEdgesID = 0x8E0008;
inline constexpr uint32_t kAntiAliasingID = 0x8E0009;
inline constexpr uint32_t kFalloffID = 0x8E000A;

// "Anti-Aliasing" items.
inline constexpr int kAntiAliasLow = 0, kAntiAliasMedium = 1, kAntiAliasHigh = 2;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kKnot1AmountID, kKnot2AmountID, distortfamily::kUndistortID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class FloMotionFilter : public ReactiveDistortMember<FloMotionFilter> {
 public:
  FloMotionFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace FloMotionFilterNS
