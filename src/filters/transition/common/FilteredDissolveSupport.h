// What the filtered dissolves share beyond the road: the controls of the host's easy mode,
// the controls checked out with the layer (none), and the strength after "Filter
// Acceleration".
#pragma once

#include <cstdint>

#include "filters/transition/common/WipeHelper.h"

namespace effectdissolve {

inline constexpr int32_t kFilteredEZModeControls[] = {0x710038, 0x710039, 0x7100B0, 0x7100AB, 0x7100AC, 0x7100AD,
                                                      0x7100AE, 0x7100AF, 0x7100B1, 0x71003F, 0x7100BA, 0x7100BB,
                                                      0x7100BF, 0x7100C0, 0x7100BC, 0x74,     0x7100BD, -1};
inline constexpr int32_t kFilteredCheckOutControls[] = {-1};

// The strength through "Filter Acceleration", at most 1; an acceleration that is not a
// number gives 0.
inline float AcceleratedStrength(WipeHelper& helper, float strength) {
  const float s = helper.ApplyFilterAcceleration(strength, 1.0f);
  return s >= 0.0f ? s : 0.0f;
}

}  // namespace effectdissolve
