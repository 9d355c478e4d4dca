// The tatter profiles of Rode Zadodo: one periodic table of edge offsets per "Tatter Style".
#pragma once

#include <cstdint>

namespace SpotTatterFilterNS {

inline constexpr int32_t kTatterStyleCount = 17;
// Room in the snapshot's profile; the longest style uses 101 entries.
inline constexpr int32_t kTatterProfileCapacity = 105;
inline constexpr int32_t kTatterProfileLongest = 101;

// One style: n steps per cycle and the n + 1 values 0..n (the last closes the cycle).
struct TatterProfile {
  int32_t mSegments;
  float mValues[kTatterProfileLongest];
};

// Indexed by the 0-based "Tatter Style" popup value.
extern const TatterProfile kTatterProfiles[kTatterStyleCount];

}  // namespace SpotTatterFilterNS
