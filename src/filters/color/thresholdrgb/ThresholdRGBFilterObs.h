// The obsolete "KRV ThresholdRGB" of older projects: three hard thresholds in 0..256 units and
// boxes that keep a channel from being inverted (a channel is inverted while its box is off).
// It carries the Beat Reactor mix-in, so its sequence data keeps the reactor's record, but
// declares no reactor controls and never consults the reactor.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"
#include "filters/common/WithBeatReactor.h"
#include "pixelops/threshold/Threshold.h"

namespace ThresholdRGBFilterObsNS {

inline constexpr int32_t kFilterID = 307;
inline constexpr uint32_t kRedThresholdID = 1;
inline constexpr uint32_t kGreenThresholdID = 2;
inline constexpr uint32_t kBlueThresholdID = 3;
inline constexpr uint32_t kInvertRedID = 4;
inline constexpr uint32_t kInvertGreenID = 5;
inline constexpr uint32_t kInvertBlueID = 6;
inline constexpr uint32_t kMixID = 7;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ThresholdRGBFilter : public WithBeatReactor<ColorCorrectionFilter> {
 public:
  ThresholdRGBFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_OutFlags GetMyOutFlags() const override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  // The old mix runs 0 to 1.
  float MixWithOriginalAmount() override;

  // The record the threshold pass gets from the old controls.
  ThresholdParams ReadThresholdParams();

  // Parameter identifier to host index, filled by the first render that ends with the
  // controls declared.
  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
  // The render never consults the reactor and draws no graph.
  bool OutputReactorToKeyFrame(const PixWorld&) override { return false; }
  void RenderReactorGraph(const PixWorld&) override {}
};

}  // namespace ThresholdRGBFilterObsNS
