// The parameter table every filter of the family declares: the input layer, the preset
// header, the "Compare" rows, "Show Overlay Controls", the filter's own rows, the tracker's
// rows, the pixel chooser's rows of the filter's variant and, for the Beat Reactor filters,
// the reactor's rows. The shared rows come from their groups.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chooser/PixelChooserDescriptors.h"
#include "shell/params/ShellParamTypes.h"

namespace blurfamily {

struct TableLayout {
  const char* displayName = "";
  uint32_t presetHeaderID = 1;
  std::span<const AEParamInfo> ownRows;  // from control 9 on
  pixelchooser::PCVariant chooser = pixelchooser::PCVariant::B;
  std::span<const AEParamInfo> reactorRows;  // empty without the Beat Reactor
};

std::vector<AEParamInfo> BuildParamTable(const TableLayout& layout);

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

}  // namespace blurfamily
