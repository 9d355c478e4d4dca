#include "filters/color/common/ColorParamTable.h"

#include "filters/blur/common/BlurParamTable.h"
#include "filters/color/common/ColorFamily.h"

namespace colorfamily {

std::vector<AEParamInfo> BuildColorParamTable(const char* presetTitle, std::span<const AEParamInfo> ownRows,
                                              int64_t showOverlayFlags, std::span<const AEParamInfo> reactorRows,
                                              uint32_t presetHeaderID) {
  std::vector<AEParamInfo> table =
      blurfamily::BuildParamTable({presetTitle, presetHeaderID, ownRows, pixelchooser::PCVariant::A, reactorRows});
  for (AEParamInfo& row : table)
    if (row.mParamID == kShowOverlayControlsID) row.mFlags = showOverlayFlags;
  return table;
}

}  // namespace colorfamily
