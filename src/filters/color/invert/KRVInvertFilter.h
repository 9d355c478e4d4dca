// "KRV Invert": inverts the channels the "Channel" popup chooses, directly or in an HLS or
// YIQ view of the colour, then mixes back toward the source by "Blend with Original".
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"

namespace KRVInvertFilterNS {

inline constexpr int32_t kFilterID = 191;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class KRVInvertFilter : public ColorCorrectionFilter {
 public:
  KRVInvertFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  // Yes unless alpha is inverted ("RGBA" or "Alpha").
  bool WouldPreserveOpacity() override;
};

}  // namespace KRVInvertFilterNS
