// Rain Wipe's own parameter identifiers; the rain's are the rain renderer's.
#pragma once

#include <cstdint>

namespace RainWipeFilterNS {

inline constexpr uint32_t kOnsetRateID = 0x7100B6;
inline constexpr uint32_t kFadeID = 0x7100B3;
// The reverse switch: no control, always its default (off).
inline constexpr uint32_t kReverseID = 0x7100AA;

// "Animation": "Auto Wipe Out|Auto Wipe In|Pct. Done".
enum Animation : uint32_t { kAutoWipeOut = 0, kAutoWipeIn = 1, kPctDone = 2 };

// The most "Rain Amount" a frame draws with: 5 million drops.
inline constexpr float kMostRainAmount = 1000000.0f;

}  // namespace RainWipeFilterNS
