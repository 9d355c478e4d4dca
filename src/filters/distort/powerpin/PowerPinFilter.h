// "KRV Power Pin": the layer drawn into the quadrilateral of four corner pins, its centre at
// the centroid or (with "Perspective") the diagonals' intersection; "Unstretch" spreads the
// pinned region over the frame instead. Where the host can enlarge an effect's output,
// "Resize Output" makes the output the pins' bounding box.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"

namespace PowerPinFilterNS {

inline constexpr int32_t kFilterID = 231;

// Each pin's Y lives under the next identifier.
inline constexpr uint32_t kTopLeftID = 0x8E004D;
inline constexpr uint32_t kTopRightID = 0x8E004F;
inline constexpr uint32_t kBottomLeftID = 0x8E0051;
inline constexpr uint32_t kBottomRightID = 0x8E0053;
inline constexpr uint32_t kPerspectiveID = 0x8E0055;
inline constexpr uint32_t kUnstretchID = 0x8E0056;
inline constexpr uint32_t kResizeOutputID = 0x8E0057;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class PowerPinFilter : public DistortFilter {
 public:
  PowerPinFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  bool HasFrameSetup() override;
  PF_Err FrameSetup(FrameSetupData& data) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace PowerPinFilterNS
