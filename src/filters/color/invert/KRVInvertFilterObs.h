// The obsolete "KRV Invert" of older projects: its own "Channel" list and "Mix with Original"
// under small identifiers, rendered by the current filter's renderer after its choice is
// translated into the current one.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"

namespace KRVInvertFilterObsNS {

inline constexpr int32_t kFilterID = 304;
inline constexpr uint32_t kChannelID = 1;
inline constexpr uint32_t kMixID = 2;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The current filter's "Channel" value for a choice of the old list (separators and unknown
// choices copy the pixel).
int32_t CurrentChannel(unsigned oldChoice);

class KRVInvertFilter : public ColorCorrectionFilter {
 public:
  KRVInvertFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  // Yes unless the old list's "Alpha" is chosen.
  bool WouldPreserveOpacity() override;
  float MixWithOriginalAmount() override;
};

}  // namespace KRVInvertFilterObsNS
