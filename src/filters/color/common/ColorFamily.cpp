/*
 * Holds the constants of each colour filter in one table and finds them by filter id. The table
 * and its control lists are compile-time constants, so a lookup also works during static
 * initialisation, and the returned pointers never expire.
 */
#include "filters/color/common/ColorFamily.h"

namespace colorfamily {

namespace {

// Every list needs its closing -1: the filter base class hands the host a bare pointer, so the
// length is lost.
constexpr int32_t kNoControls[] = {-1};
constexpr int32_t kBrightnessContrastEZModeControls[] = {1, 2, 116, -1};
constexpr int32_t kColorBalanceRGBEZModeControls[] = {1, 2, 3, 116, -1};
constexpr int32_t kColorBalanceHLSEZModeControls[] = {1, 2, 3, 116, -1};
constexpr int32_t kReplaceColorEZModeControls[] = {1, 3, 4, 5, 6, 7, 8, 2, 9, 10, 11, 116, -1};
constexpr int32_t kKRVInvertEZModeControls[] = {0x7C000D, 116, -1};
constexpr int32_t kGammaPedestalGainEZModeControls[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 116, -1};
// Unlike the other lists, this one and the next don't contain 116.
constexpr int32_t kTintEZModeControls[] = {1, 2, 3, -1};
constexpr int32_t kTonerEZModeControls[] = {1, 2, 3, 4, -1};
constexpr int32_t kColorOffsetEZModeControls[] = {1, 2, 3, 4, 116, -1};
// The last control, 0x74, is the 116 of the decimal lists.
constexpr int32_t kThresholdEZModeControls[] = {0x7C0001, 0x7C0006, 0x7C0008, 0x7C0009, 0x74, -1};
constexpr int32_t kThresholdRGBEZModeControls[] = {0x7C0002, 0x7C0003, 0x7C0004, 0x7C0005, 0x7C0006,
                                                   0x7C000A, 0x7C000B, 0x7C000C, 0x74,     -1};

// Entries are positional and end in three bools, smallNumbers, obsolete and audio, so a swapped
// pair would still compile. The count before the flags must equal the rows of the filter's
// parameter table, input layer included; ColorCorrectionFilter asserts this, so adding a control
// means raising it here. Obsolete entries share display name and string number with their current
// twin, as 304 does with 191, but have their own id and count and a null preset title.
constexpr Identity kIdentities[] = {
    {209, "KRV Brightness-Contrast", 200, "KRV Brightness and Contrast", 79, 0, kBrightnessContrastEZModeControls,
     kNoControls, true, false, false},
    {211, "KRV Color Balance RGB", 202, "KRV Color Balance RGB", 80, 0, kColorBalanceRGBEZModeControls, kNoControls,
     true, false, false},
    {210, "KRV Color Balance HLS", 201, "KRV Color Balance HLS", 80, 0, kColorBalanceHLSEZModeControls, kNoControls,
     true, false, false},
    {213, "KRV Replace Color", 204, "KRV Replace Color", 88, 0, kReplaceColorEZModeControls, kNoControls, true, false,
     false},
    {191, "KRV Invert", 181, "KRV Invert", 77, 0, kKRVInvertEZModeControls, kNoControls, false, false, false},
    {304, "KRV Invert", 181, nullptr, 70, kOutFlagObsolete, kKRVInvertEZModeControls, kNoControls, false, true, false},
    {208, "KRV Gamma-Pedestal-Gain", 199, "KRV Gamma-Pedestal-Gain", 88, 0, kGammaPedestalGainEZModeControls,
     kNoControls, true, false, false},
    {214, "KRV Tint", 205, "KRV Tint", 79, 0, kTintEZModeControls, kNoControls, true, false, false},
    {215, "KRV Toner", 206, "KRV Toner", 80, 0, kTonerEZModeControls, kNoControls, true, false, false},
    {212, "KRV Color Offset", 203, "KRV Color Offset", 149, 0x100004, kColorOffsetEZModeControls, kNoControls, true,
     false, true},
    {188, "KRV Threshold", 178, "KRV Threshold", 84, 0, kThresholdEZModeControls, kNoControls, false, false, false},
    {189, "KRV ThresholdRGB", 179, "KRV ThresholdRGB", 156, 0x100004, kThresholdRGBEZModeControls, kNoControls, false,
     false, true},
    {306, "KRV Threshold", 178, nullptr, 72, kOutFlagObsolete, kThresholdEZModeControls, kNoControls, false, true,
     false},
    {307, "KRV ThresholdRGB", 179, nullptr, 75, kOutFlagObsolete, kThresholdRGBEZModeControls, kNoControls, false,
     true, false},
};

}  // namespace

// A linear search that returns the first match, so ids must be unique.
const Identity* FindIdentity(int32_t id) {
  for (const Identity& identity : kIdentities)
    if (identity.id == id) return &identity;
  // Callers must handle null for an unknown id; ColorCorrectionFilter asserts against it.
  return nullptr;
}

}  // namespace colorfamily
