// "KRV Vector Blur": blurs every pixel along a vector of its own, taken from the slope of a
// softened one-channel map of a chosen layer or from the map value as a direction; the result
// may be composited over the source in one of 27 modes. The pixel chooser modulates the length
// and the direction; the Beat Reactor may drive "Blur length".
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "filters/blur/common/BlurSharpenFilter.h"
#include "filters/blur/vectorblur/VectorBlurParams.h"
#include "filters/common/WithBeatReactor.h"

namespace VectorBlurFilterNS {

inline constexpr int32_t kFilterID = 223;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kBlurLengthID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class VectorBlurFilter : public WithBeatReactor<BlurSharpenFilter> {
 public:
  VectorBlurFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_OutFlags GetMyOutFlags() const override { return OutFlagsForIntegratedAudio(0x100004, this); }
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;
  static const std::map<uint32_t, long>& ParamIDToHostIDMap();

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }

 private:
  // The chooser's modulation of the snapshot: its weights where "Scale Length" or
  // "Angular Shift" does anything, else none.
  void FillChooserModulation(VectorBlurParams& params);
  // The blurred result in dest composited over the source by "Apply Mode" and "Apply Mix".
  void ApplyModeOverSource(const PixWorld& source, const PixWorld& dest);
};

}  // namespace VectorBlurFilterNS
