// "KRV Glow": a glow out of the bright parts of a layer, in its own colours or looping
// between two, optionally blended with the layer and laid on top of or behind it; the pixel
// chooser acts inside the renderer or blends the result, and the Beat Reactor may drive the
// threshold and the intensity.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/WithBeatReactor.h"
#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/glow/GlowParams.h"

namespace GlowFilterNS {

inline constexpr int32_t kFilterID = 274;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item; the last entry is
// not offered.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kGlowThresholdID, kGlowIntensityID, 0};
inline constexpr size_t kReactiveCount = 3;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class GlowFilter : public WithBeatReactor<StylizeFilter> {
 public:
  GlowFilter();

  PF_OutFlags GetMyOutFlags() const override { return OutFlagsForIntegratedAudio(0x100004, this); }
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};

}  // namespace GlowFilterNS
