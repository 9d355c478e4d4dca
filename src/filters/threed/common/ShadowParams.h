// The parameters both drop-shadow filters declare under the same identifiers, and the two
// descriptions they insert for no reader.
#pragma once

#include <cstdint>

namespace shadow {

inline constexpr uint32_t kColorID = 0x8E008F;  // "Shadow Color" ("Shadow Color 1")
inline constexpr uint32_t kStrengthID = 0x8E0090;
inline constexpr uint32_t kDirectionID = 0x8E0091;
inline constexpr uint32_t kDistanceID = 0x8E0092;
inline constexpr uint32_t kHorizontalBloomID = 0x8E0093;
inline constexpr uint32_t kLockBloomID = 0x8E0094;
inline constexpr uint32_t kVerticalBloomID = 0x8E0095;
inline constexpr uint32_t kBlendWithOriginalID = 0x8E0096;

// Kept in the description map for projects that expect them; nothing reads them.
inline constexpr uint32_t kUnusedSliderID = 0x840021;
inline constexpr uint32_t kUnusedPopupID = 0x84001C;

}  // namespace shadow
