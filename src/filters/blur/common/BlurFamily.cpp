/*
 * Answers lookups by filter identifier with linear scans over constant tables, so a returned
 * pointer stays valid for the whole run.
 */
#include "filters/blur/common/BlurFamily.h"

#include <initializer_list>

#include "filters/common/SharedParamIds.h"

namespace blurfamily {

namespace {

// Entry 1 the preset header, then the own parameters from control 9 on.
constexpr HistoricalIDMap Map(int32_t filterId, int bound, std::initializer_list<int32_t> fromControl9) {
  HistoricalIDMap map{filterId, bound, {}};
  map.ids[1] = int32_t(familyparams::kPresetHeaderStoredID);
  std::size_t n = std::size_t(kFirstOwnControl);
  // The bound passed in is the last control filled here: five identifiers take entries 9 to 13.
  // The 20 entries leave room for eleven, and a longer list would not compile in the constexpr
  // table.
  for (int32_t id : fromControl9) map.ids[n++] = id;
  return map;
}

// Position picks the control, not the value: in 222, control 11 is stored under 6.
constexpr HistoricalIDMap kMaps[] = {
    Map(216, 13, {1, 2, 3, 4, 5}),
    Map(217, 19, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
    Map(218, 13, {1, 2, 3, 4, 5}),
    Map(219, 12, {1, 2, 3, 4}),
    Map(220, 12, {1, 2, 3, 4}),
    Map(221, 13, {1, 2, 3, 4, 5}),
    Map(222, 14, {1, 2, 6, 3, 4, 5}),
    Map(223, 16, {1, 2, 5, 9, 6, 3, 4, 7}),
    Map(224, 12, {1, 2, 3, 4}),
};

}  // namespace

const Member* FindMember(int32_t id) {
  for (const Member& m : kMembers)
    if (m.id == id) return &m;
  return nullptr;
}

std::span<const HistoricalIDMap> HistoricalIDMaps() { return kMaps; }

const HistoricalIDMap* FindHistoricalIDMap(int32_t id) {
  for (const HistoricalIDMap& m : kMaps)
    if (m.filterId == id) return &m;
  return nullptr;
}

}  // namespace blurfamily
