// The obsolete "KRV ThresholdRGB" of older projects: three hard thresholds in 0..256 units and
// boxes that keep a channel from being inverted (a channel is inverted while its box is off).
// It carries the Beat Reactor mix-in, so its sequence data keeps the reactor's record, but
// declares no reactor controls and never consults the reactor.
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"
#include "pixelops/threshold/Threshold.h"
#include "reactor/SupportsAudioReactor.h"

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

class ThresholdRGBFilter : public ColorCorrectionFilter, public SupportsAudioReactor {
 public:
  ThresholdRGBFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_OutFlags GetMyOutFlags() const override;
  bool HasAudioReactor() override { return true; }
  void InitStaticParamIDToHostIndexMap() override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  // The old mix runs 0 to 1.
  float MixWithOriginalAmount() override;

  // The record the threshold pass gets from the old controls.
  ThresholdParams ReadThresholdParams();

  // Parameter identifier to host index, filled once per process.
  static std::map<uint32_t, long> sParamIDToHostIDMap;
};

}  // namespace ThresholdRGBFilterObsNS
