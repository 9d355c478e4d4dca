/*
 * Builds the colour filters' parameter tables as vectors of rows: the current layout comes from
 * the blur family's builder and is then adjusted, the obsolete one is joined here from its parts.
 */
#include "filters/color/common/ColorParamTable.h"

#include "filters/blur/common/BlurParamTable.h"
#include "filters/color/common/ColorFamily.h"
#include "tracker/TrackerDescriptors.h"

namespace colorfamily {

std::vector<AEParamInfo> BuildColorParamTable(const char* presetTitle, std::span<const AEParamInfo> ownRows,
                                              int64_t showOverlayFlags, std::span<const AEParamInfo> reactorRows,
                                              uint32_t presetHeaderID) {
  std::vector<AEParamInfo> table =
      blurfamily::BuildParamTable({presetTitle, presetHeaderID, ownRows, pixelchooser::PCVariant::A, reactorRows});
  // The builder is not given the overlay flags, so they are set afterwards on the row found by its
  // identifier; without such a row the table stays unchanged.
  for (AEParamInfo& row : table)
    if (row.mParamID == kShowOverlayControlsID) row.mFlags = showOverlayFlags;
  return table;
}

std::vector<AEParamInfo> BuildObsoleteParamTable(std::span<const AEParamInfo> ownRows) {
  const std::span<const AEParamInfo> tracker(kMTParamInfo, kMTParamInfoCount);
  const std::span<const AEParamInfo> chooser = pixelchooser::PixelChooserParamInfo(pixelchooser::PCVariant::A);
  std::vector<AEParamInfo> table;
  // The 1 is the input layer's row, pushed first; reserving the full total avoids reallocation
  // during the inserts.
  table.reserve(1 + ownRows.size() + tracker.size() + chooser.size());
  table.push_back(blurfamily::OwnRow(0, "", 0, nullptr, 0));
  table.insert(table.end(), ownRows.begin(), ownRows.end());
  table.insert(table.end(), tracker.begin(), tracker.end());
  table.insert(table.end(), chooser.begin(), chooser.end());
  return table;
}

}  // namespace colorfamily
