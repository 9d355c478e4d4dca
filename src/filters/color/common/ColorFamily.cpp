#include "filters/color/common/ColorFamily.h"

namespace colorfamily {

namespace {

constexpr int32_t kNoControls[] = {-1};
constexpr int32_t kBrightnessContrastEZModeControls[] = {1, 2, 116, -1};
constexpr int32_t kColorBalanceRGBEZModeControls[] = {1, 2, 3, 116, -1};
constexpr int32_t kColorBalanceHLSEZModeControls[] = {1, 2, 3, 116, -1};
constexpr int32_t kReplaceColorEZModeControls[] = {1, 3, 4, 5, 6, 7, 8, 2, 9, 10, 11, 116, -1};
constexpr int32_t kKRVInvertEZModeControls[] = {0x7C000D, 116, -1};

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
};

}  // namespace

const Identity* FindIdentity(int32_t id) {
  for (const Identity& identity : kIdentities)
    if (identity.id == id) return &identity;
  return nullptr;
}

}  // namespace colorfamily
