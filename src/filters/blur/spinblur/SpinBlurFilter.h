// "KRV Spin Blur": averages every pixel along an arc about a centre, or drags it into a
// one-sided circular trail ("Smear"), with the spiral blur renderer in its spin mode.
#pragma once

#include <cstdint>
#include <span>

#include "filters/blur/common/SmearBlurFilter.h"

namespace SpinBlurFilterNS {

inline constexpr int32_t kFilterID = 220;
inline constexpr uint32_t kKindID = familyparams::kKindID;
inline constexpr uint32_t kSpinAmountID = 0x8F001E;
inline constexpr uint32_t kSpinFalloffID = familyparams::kFalloffID;
inline constexpr uint32_t kCenterID = blurfamily::kCenterID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SpinBlurFilter : public CenteredBlurFilter {
 public:
  SpinBlurFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace SpinBlurFilterNS
