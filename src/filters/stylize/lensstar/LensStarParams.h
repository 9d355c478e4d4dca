// The parameters of "KRV Lens Star", as projects store them.
#pragma once

#include <cstdint>

namespace LensStarFilterNS {

inline constexpr uint32_t kColorToMatchID = 0x7A007B;
inline constexpr uint32_t kMatchToleranceID = 0x7A007C;
inline constexpr uint32_t kHardMatchID = 0x7A007D;
inline constexpr uint32_t kStarLengthID = 0x7A007E;
inline constexpr uint32_t kStarAngleID = 0x7A007F;
inline constexpr uint32_t kStarBrightnessID = 0x7A0080;
inline constexpr uint32_t kStarColorID = 0x7A0081;
inline constexpr uint32_t kColorizeID = 0x7A0082;
inline constexpr uint32_t kRainbowID = 0x7A0083;
inline constexpr uint32_t kRainbowLoopsID = 0x7A0084;
inline constexpr uint32_t kRainbowPhaseID = 0x7A0085;
// The values are not a gapless run: 0x7A0086 has no constant here, so an id must not be worked out
// by counting on from its neighbour. Projects store these numbers, so changing one detaches saved
// values.
inline constexpr uint32_t kAddOriginalID = 0x7A0087;

}  // namespace LensStarFilterNS
