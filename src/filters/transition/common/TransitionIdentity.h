// What every transition of the families tells the host about itself besides its rows: the
// category "KRV Transition Effect", thumbnail 9000, the preset header titled by its name, the
// pixel chooser supervising its own controls and offered to the tracker.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFrame.h"

namespace transitionidentity {

inline constexpr const char* kCategory = "KRV Transition Effect";
inline constexpr const char* kTransitionCategory = "KRV Transition";
inline constexpr int kThumbnailID = 9000;

FamilyIdentity FamilyIdentityOf(const char* displayName, int nameString, std::span<const uint32_t> supervised,
                                std::span<const int32_t> historicalIDs = {});

}  // namespace transitionidentity
