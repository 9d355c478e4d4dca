// The table layouts of the family. A current filter's: the input layer, the preset header,
// "Compare", "Show Overlay Controls" with the filter's own flags, its own rows, the tracker,
// the pixel chooser of variant A and, for the filters that have it, the Beat Reactor group.
// An obsolete twin's: the input layer, the twin's own rows (small identifiers, its mix
// parameter last), the tracker and the pixel chooser of variant A; no preset header,
// "Compare" or "Show Overlay Controls".
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "filters/common/FamilyParamTable.h"

namespace colorfamily {

// showOverlayFlags: none for a filter without "Show Overlay Controls". presetHeaderID: 1 in
// the filters whose header keeps the oldest identifier.
inline familytable::TableLayout CurrentTableLayout(const char* presetTitle, std::span<const AEParamInfo> ownRows,
                                                   std::optional<int64_t> showOverlayFlags,
                                                   std::span<const AEParamInfo> reactorRows = {},
                                                   uint32_t presetHeaderID = familyparams::kPresetHeaderStoredID) {
  familytable::TableLayout layout;
  layout.presetTitle = presetTitle;
  layout.presetHeaderID = presetHeaderID;
  layout.compareRows = true;
  layout.showOverlayFlags = showOverlayFlags;
  layout.ownRows = ownRows;
  layout.chooser = pixelchooser::PCVariant::A;
  layout.reactorRows = reactorRows;
  return layout;
}

inline familytable::TableLayout ObsoleteTableLayout(std::span<const AEParamInfo> ownRows) {
  familytable::TableLayout layout;
  layout.ownRows = ownRows;
  layout.chooser = pixelchooser::PCVariant::A;
  return layout;
}

}  // namespace colorfamily
