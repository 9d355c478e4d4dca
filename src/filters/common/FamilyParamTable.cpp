/*
 * Assembles a filter's static parameter table by appending the parts its layout asks for in a
 * fixed order. A row's position becomes its control number, so adding or dropping a part shifts
 * the number of each row after it.
 */
#include "filters/common/FamilyParamTable.h"

#include <cassert>

#include "reactor/ReactorRows.h"

#include "tracker/TrackerDescriptors.h"
#include "ui/CompareParamInfo.h"

namespace familytable {

std::vector<AEParamInfo> BuildParamTable(const TableLayout& layout) {
  std::vector<AEParamInfo> table;
  auto append = [&table](std::span<const AEParamInfo> rows) { table.insert(table.end(), rows.begin(), rows.end()); };
  // Rows 0 and 1 only hold the places of the two controls InitParamObjects builds by hand.
  table.push_back(OwnRow(0, "", 0, nullptr, 0));
  // Without a title, compare rows or overlay row, the own rows start at row 1; a title alone moves
  // them to row 2.
  if (layout.presetTitle != nullptr) table.push_back(OwnRow(layout.presetHeaderID, layout.presetTitle, 0, nullptr, 0));
  if (layout.compareRows) append(compare::CompareParamInfo());
  if (layout.showOverlayFlags) table.push_back(ShowOverlayControlsRow(*layout.showOverlayFlags));
  append(layout.ownRows);
  if (layout.trackerRows) append(std::span<const AEParamInfo>(kMTParamInfo, kMTParamInfoCount));
  if (layout.chooser) append(pixelchooser::PixelChooserParamInfo(*layout.chooser));
  append(layout.reactorRows);
  return table;
}

std::vector<AEParamInfo> ReactorRows(int slots, const char* applyItems) {
  // This comes before the assertion, so a member without slots may pass null for applyItems.
  if (slots <= 0) return {};
  assert(applyItems != nullptr && "a member with the Beat Reactor names its reactive parameters");
  return GEN2::MakeAudioReactorRows(slots, applyItems);
}

}  // namespace familytable
