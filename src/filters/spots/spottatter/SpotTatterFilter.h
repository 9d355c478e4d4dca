// "KRV Rode Zadodo": cuts a layer along a spot shape's border with a ragged, repeating edge in
// one of 17 styles, optionally with a coloured rim along the cut; the result is mixed with the
// source alpha-aware through the pixel chooser.
#pragma once

#include <cstdint>
#include <span>

#include "filters/spots/common/SpotFilter.h"

namespace SpotTatterFilterNS {

inline constexpr int32_t kFilterID = imagefamily::kRodeZadodoID;
inline constexpr uint32_t kPreviewModeID = 0x92008C;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SpotTatterFilter : public SpotFilter {
 public:
  SpotTatterFilter();
  ~SpotTatterFilter() override;

  PF_Err InitParamObjects() override;
  // The spot's handles, and a "Tatter Amplitude" handle around its centre.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  bool SetCustomUIFlags() override { return true; }
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace SpotTatterFilterNS
