// The members of the "KRV Blur & Sharpen" family as data: identifiers in registration order,
// names, table sizes, and the identifiers under which earlier versions stored parameters.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace blurfamily {

inline constexpr const char* kCategory = "KRV Blur & Sharpen";

// Identifiers of the parameters the frame itself places or reads beyond the shared ones
// (filters/common/SharedParamIds.h).
inline constexpr uint32_t kLinkVerticalID = 0x8F0003;
inline constexpr uint32_t kCenterID = 0x8F0020;
// The first control number of a filter's own parameters.
inline constexpr int kFirstOwnControl = 9;

struct Member {
  int32_t id;
  const char* displayName;
  int nameString;  // entry of the filter-name string list
  int paramCount;
  bool beatReactor;
};

// In the order the filters register.
inline constexpr std::array<Member, 11> kMembers{{
    {216, "KRV Blur", 207, 151, true},
    {217, "KRV Channel Blur", 208, 89, false},
    {218, "KRV Chroma Luma Blur", 209, 83, false},
    {219, "KRV Directional Blur", 210, 124, true},
    {192, "KRV Sharpen", 182, 78, false},
    {193, "KRV Soften", 183, 78, false},
    {220, "KRV Spin Blur", 211, 82, false},
    {221, "KRV Spiral Blur", 212, 151, true},
    {222, "KRV Unsharp Mask", 213, 84, false},
    {223, "KRV Vector Blur", 214, 133, true},
    {224, "KRV Zoom Blur", 215, 82, false},
}};

// The member of an identifier; null outside the family.
const Member* FindMember(int32_t id);

// Stored identifiers of earlier versions, indexed by control number up to the bound: the
// preset header under 0x840013 and the filter's first own parameters under small numbers;
// every other entry 0 (stored under the table's identifier).
struct HistoricalIDMap {
  int32_t filterId;
  int bound;
  std::array<int32_t, 20> ids;
};

// The nine filters that have one; Sharpen and Soften keep the shell's numbering.
std::span<const HistoricalIDMap> HistoricalIDMaps();
// The map of an identifier; null for a filter without one.
const HistoricalIDMap* FindHistoricalIDMap(int32_t id);

}  // namespace blurfamily
