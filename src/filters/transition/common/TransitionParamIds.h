// Parameter identifiers of the transitions' shared animation controls (group 0x71).
#pragma once

#include <cstdint>

namespace transitionparams {

inline constexpr uint32_t kAnimationID = 0x710038;        // "Animation" popup
inline constexpr uint32_t kPercentDoneID = 0x710039;      // "Percent Done"
inline constexpr uint32_t kLayerToRevealID = 0x71003F;    // "Layer to Reveal"
inline constexpr uint32_t kTuningGroupID = 0x7100B0;      // "Animation Tuning" group start
inline constexpr uint32_t kTuningGroupEndID = 0x7100B1;   // its group end
inline constexpr uint32_t kViewEaseCurveID = 0x7100AF;    // "View Ease Curve"
inline constexpr uint32_t kHoldInID = 0x7100AB;           // then Hold Out, Ease In, Ease Out
inline constexpr uint32_t kHoldOutID = 0x7100AC;
inline constexpr uint32_t kEaseInID = 0x7100AD;
inline constexpr uint32_t kEaseOutID = 0x7100AE;
inline constexpr uint32_t kMidpointID = 0x7100B7;         // "Transition Midpoint"
inline constexpr uint32_t kOverlapID = 0x7100B8;          // "Transition Overlap"
inline constexpr uint32_t kFilterImageID = 0x7100BA;      // "Filter Image"
inline constexpr uint32_t kFilterDelayID = 0x7100BB;      // "Filter Delay"
inline constexpr uint32_t kFilterAccelerationID = 0x71010C;  // "Filter Acceleration"

// The items of "Animation" in the transitions that compute the percentage or take it keyed.
inline constexpr const char* kAutoPctDoneItems = "Auto|Pct. Done";
inline constexpr unsigned kAnimationAuto = 0;

}  // namespace transitionparams
