/*
 * Joins the parameter rows in one fixed order, because a row's position is its control number:
 * adding or moving one shifts the controls after it.
 */
#include "filters/blur/common/BlurParamTable.h"

#include "filters/blur/common/BlurFamily.h"
#include "tracker/TrackerDescriptors.h"
#include "ui/CompareParamInfo.h"

namespace blurfamily {

std::vector<AEParamInfo> BuildParamTable(const TableLayout& layout) {
  std::vector<AEParamInfo> table;
  auto append = [&table](std::span<const AEParamInfo> rows) { table.insert(table.end(), rows.begin(), rows.end()); };
  // Rows 0 and 1 only hold the places of the two controls InitParamObjects builds by hand.
  table.push_back(OwnRow(0, "", 0, nullptr, 0));
  table.push_back(OwnRow(layout.presetHeaderID, layout.displayName, 0, nullptr, 0));
  append(compare::CompareParamInfo());
  // The Compare rows have to end at row 7, so that this is row 8 and the own rows start at
  // kFirstOwnControl.
  table.push_back(OwnRow(kShowOverlayControlsID, "Show Overlay Controls", 0, "", 0x02));
  append(layout.ownRows);
  append(std::span<const AEParamInfo>(kMTParamInfo, kMTParamInfoCount));
  append(pixelchooser::PixelChooserParamInfo(layout.chooser));
  append(layout.reactorRows);
  return table;
}

}  // namespace blurfamily
