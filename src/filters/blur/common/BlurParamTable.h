// The table layout every filter of the family declares: the input layer, the preset header
// titled with the filter's name, the "Compare" rows, "Show Overlay Controls", the filter's own
// rows from control 9 on, the tracker's rows, the pixel chooser's rows of the filter's variant
// and, for the Beat Reactor filters, the reactor's rows.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyParamTable.h"

namespace blurfamily {

inline familytable::TableLayout TableLayout(const char* displayName, std::span<const AEParamInfo> ownRows,
                                            pixelchooser::PCVariant chooser,
                                            std::span<const AEParamInfo> reactorRows = {},
                                            uint32_t presetHeaderID = 1) {
  familytable::TableLayout layout;
  layout.presetTitle = displayName;
  layout.presetHeaderID = presetHeaderID;
  layout.compareRows = true;
  layout.showOverlayFlags = 0x02;
  layout.ownRows = ownRows;
  layout.chooser = chooser;
  layout.reactorRows = reactorRows;
  return layout;
}

}  // namespace blurfamily
