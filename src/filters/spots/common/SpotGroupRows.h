// The spot group's rows as the spot filters show it: the group start, "Preview Mode", the
// shape popup, the four positions and the offset, "Border Width", "Border Position" (where the
// filter shows it), the angle, "Rotate About", "Corner Rounding" (where the filter shows it)
// and the group end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "filters/common/FamilyParamTable.h"

struct SpotGroupLayout {
  const char* previewItems = "Off|View Guide Lines";
  int64_t previewItemCount = 2;
  bool borderPosition = true;
  bool cornerRounding = true;
};

// The group's rows, then `after`: a filter's own rows in table order.
std::vector<AEParamInfo> SpotGroupRows(const SpotGroupLayout& layout, std::initializer_list<AEParamInfo> after);
