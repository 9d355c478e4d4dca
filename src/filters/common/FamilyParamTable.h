// The static parameter table of a family filter, put together from its parts in the order
// every family keeps: the input layer, the preset header, the "Compare" rows, "Show Overlay
// Controls", the filter's own rows, the tracker's rows, the pixel chooser's rows of the
// filter's variant and the Beat Reactor's rows. A family leaves out the parts it has not.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chooser/PixelChooserDescriptors.h"
#include "filters/common/SharedParamIds.h"
#include "shell/params/ShellParamTypes.h"

namespace familytable {

struct TableLayout {
  // Row 1's name, the preset header's place; null: no row 1, the own rows follow row 0.
  const char* presetTitle = nullptr;
  uint32_t presetHeaderID = 1;
  bool compareRows = false;
  // A "Show Overlay Controls" row with these host flags before the own rows.
  std::optional<int64_t> showOverlayFlags;
  std::span<const AEParamInfo> ownRows;
  bool trackerRows = true;
  std::optional<pixelchooser::PCVariant> chooser;
  std::span<const AEParamInfo> reactorRows;  // empty without the Beat Reactor
};

std::vector<AEParamInfo> BuildParamTable(const TableLayout& layout);

// The Beat Reactor's rows of a member with `slots` apply slots (none for 0), whose "Apply
// Parameter" popups offer `applyItems` (a member with slots must name them).
std::vector<AEParamInfo> ReactorRows(int slots, const char* applyItems);

// A row of a filter's own table: flags 0x20 (start collapsed) unless given.
constexpr AEParamInfo OwnRow(uint32_t id, const char* name, int64_t number, const char* text = nullptr,
                             int64_t flags = 0x20) {
  AEParamInfo row;
  row.mParamID = id;
  row.mFlags = flags;
  row.mNumber = number;
  row.mName = name;
  row.mText = text;
  return row;
}

// The "Show Overlay Controls" checkbox, as families that list it among their own rows give it.
constexpr AEParamInfo ShowOverlayControlsRow(int64_t flags = 0x02) {
  return OwnRow(familyparams::kShowOverlayControlsID, "Show Overlay Controls", 0, "", flags);
}

}  // namespace familytable
