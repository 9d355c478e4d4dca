// The identifiers of "KRV Split"'s own parameters, shared by the filter, its renderer and
// their tests.
#pragma once

#include <cstdint>

namespace SplitFilterNS {

inline constexpr int32_t kFilterID = 237;

inline constexpr uint32_t kPointAID = 0x8E0063;  // Y under the next identifier
inline constexpr uint32_t kPointAYID = 0x8E0064;
inline constexpr uint32_t kPointBID = 0x8E0065;
inline constexpr uint32_t kPointBYID = 0x8E0066;
inline constexpr uint32_t kSplitID = 0x8E0067;

}  // namespace SplitFilterNS
