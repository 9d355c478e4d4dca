// The parameters of "KRV Burn Film".
#pragma once

#include <cstdint>

namespace BurnFilmFilterNS {

inline constexpr uint32_t kBurnAmountID = 0x7A00B6;
inline constexpr uint32_t kCenterID = 0x7A00B7;  // y under 0x7A00B8
inline constexpr uint32_t kSeedID = 0x7A00B9;
inline constexpr uint32_t kBlackenEdgesID = 0x7A00BA;
inline constexpr uint32_t kHoleCountID = 0x7A00BB;
inline constexpr uint32_t kHoleStrengthID = 0x7A00BC;
inline constexpr uint32_t kAlphaSlopeID = 0x7A00BD;
inline constexpr uint32_t kInitialScaleID = 0x7A00BE;
// Described without a control: a fixed setting nothing reads.
inline constexpr uint32_t kHiddenScaleID = 0x7A00BF;
// The chooser's "Blur Matte", described with this filter's own range.
inline constexpr uint32_t kBlurMatteID = 0x610017;

}  // namespace BurnFilmFilterNS
