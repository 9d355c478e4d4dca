// The parameter identifiers of the bump group the glass and blob filters read.
#pragma once

#include <cstdint>

namespace bumpgroupids {

inline constexpr uint32_t kBumpLayerID = 0x850001;  // "Bump Map" or "Blob Layer"
inline constexpr uint32_t kChannelID = 0x850002;
inline constexpr uint32_t kSmoothnessID = 0x850003;
inline constexpr uint32_t kHeightID = 0x850004;
inline constexpr uint32_t kDisplacementID = 0x850005;
inline constexpr uint32_t kCutOffID = 0x850006;
inline constexpr uint32_t kBoostDepthID = 0x850007;

}  // namespace bumpgroupids
