// "KRV ThresholdRGB": thresholds red, green and blue apart, each against its own threshold with
// a shared softness and its own inversion; the thresholds may be locked to red's and driven by
// the Beat Reactor, and the result laid over the source in an apply mode. Alpha unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ReactiveColorFilter.h"
#include "pixelops/threshold/Threshold.h"

namespace ThresholdRGBFilterNS {

inline constexpr int32_t kFilterID = 189;

inline constexpr uint32_t kLockThresholdsID = 0x7C0002;
inline constexpr uint32_t kRedThresholdID = 0x7C0003;
inline constexpr uint32_t kGreenThresholdID = 0x7C0004;
inline constexpr uint32_t kBlueThresholdID = 0x7C0005;
inline constexpr uint32_t kSoftnessID = 0x7C0006;
inline constexpr uint32_t kClampSoftnessID = 0x7C0007;
inline constexpr uint32_t kInvertRedID = 0x7C000A;
inline constexpr uint32_t kInvertGreenID = 0x7C000B;
inline constexpr uint32_t kInvertBlueID = 0x7C000C;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kRedThresholdID, kGreenThresholdID, kBlueThresholdID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ThresholdRGBFilter : public ReactiveColorFilter {
 public:
  ThresholdRGBFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using ColorCorrectionFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The record of the threshold pass, the thresholds from the key frame the reactor wrote.
  ThresholdParams ReadThresholdParams();

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};

}  // namespace ThresholdRGBFilterNS
