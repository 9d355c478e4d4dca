// "KRV Spiral Blur": a spin with a zoom, so every pixel is averaged or smeared along a piece of
// a logarithmic spiral about a centre, with the spiral blur renderer's spiral mode; the Beat
// Reactor may drive the zoom and the spin.
#pragma once

#include <cstdint>
#include <span>

#include "filters/blur/common/SmearBlurFilter.h"
#include "filters/common/WithBeatReactor.h"

namespace KRVSpiralBlurFilterNS {

inline constexpr int32_t kFilterID = 221;
inline constexpr uint32_t kKindID = familyparams::kKindID;
inline constexpr uint32_t kZoomID = 0x8F001F;
inline constexpr uint32_t kSpinAmountID = 0x8F001E;
inline constexpr uint32_t kFalloffID = familyparams::kFalloffID;
inline constexpr uint32_t kCenterID = blurfamily::kCenterID;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kZoomID, kSpinAmountID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SpiralBlurFilter : public WithBeatReactor<CenteredBlurFilter> {
 public:
  SpiralBlurFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_OutFlags GetMyOutFlags() const override { return OutFlagsForIntegratedAudio(0x100004, this); }
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};

}  // namespace KRVSpiralBlurFilterNS
