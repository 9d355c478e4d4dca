// The identifiers the vortex renderer reads beside the spot-shape group. The transition that
// runs the same renderer answers them from its own key frame.
#pragma once

#include <cstdint>

namespace SpotTurbulenceFilterNS {

inline constexpr uint32_t kInvertSpotID = 0x920042;
inline constexpr uint32_t kComplexityID = 0x920043;
inline constexpr uint32_t kDistortionAmplitudeID = 0x920044;
inline constexpr uint32_t kVortexSizeID = 0x920045;
inline constexpr uint32_t kDirectionID = 0x920046;
inline constexpr uint32_t kDirectionSpreadID = 0x920047;
inline constexpr uint32_t kSpeedID = 0x920048;
inline constexpr uint32_t kRandomSeedID = 0x920049;
inline constexpr uint32_t kPreviewModeID = 0x92008C;

// The valid ranges of the values the vortex count and the allocations follow, and the
// defaults a value that is not a number stands for.
struct TurbulenceRange {
  float low, high, dephault;
};
inline constexpr TurbulenceRange kComplexityRange{0.0f, 1000.0f, 60.0f};
inline constexpr TurbulenceRange kDistortionAmplitudeRange{0.0f, 2000.0f, 60.0f};
inline constexpr TurbulenceRange kVortexSizeRange{0.0f, 2000.0f, 50.0f};
inline constexpr TurbulenceRange kSpeedRange{0.0f, 2000.0f, 50.0f};
inline constexpr TurbulenceRange kRandomSeedRange{0.0f, 32000.0f, 1.0f};

// "Preview Mode" items (0-based).
inline constexpr int32_t kPreviewOff = 0;
inline constexpr int32_t kPreviewViewGradient = 1;
inline constexpr int32_t kPreviewMaskGradient = 2;

}  // namespace SpotTurbulenceFilterNS
