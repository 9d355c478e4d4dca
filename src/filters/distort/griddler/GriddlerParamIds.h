// The parameters the griddler renderer reads, shared by the filter and the wipe that builds
// the renderer on a key frame of its own. The first five keep the small numbers earlier
// versions stored them under.
#pragma once

#include <cstdint>

namespace GriddlerFilterNS {

inline constexpr uint32_t kHorizontalScaleID = 0x1;  // percent; negative mirrors
inline constexpr uint32_t kVerticalScaleID = 0x2;
inline constexpr uint32_t kTileSizeID = 0x3;  // percent of half the layer diagonal
inline constexpr uint32_t kRotationID = 0x4;  // degrees
inline constexpr uint32_t kCutTilesID = 0x5;
inline constexpr uint32_t kLockScaleID = 0x8E000B;
inline constexpr uint32_t kCompositeOverSourceID = 0x8E0068;

}  // namespace GriddlerFilterNS
