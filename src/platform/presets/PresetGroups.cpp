/*
 * Answers membership questions about parameter identifiers and maps command codes to load kinds,
 * using fixed tables and inclusive ranges. The functions keep no state and depend only on their
 * arguments, so they can be called in any order.
 */
#include "platform/presets/PresetGroups.h"

#include <algorithm>
#include <iterator>

namespace krv::presets {
namespace {

bool InRange(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }

template <size_t N>
bool OneOf(int32_t id, const int32_t (&ids)[N]) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace

int32_t FindControlPresetType(int32_t code, int32_t kind) {
  struct Row {
    int32_t codes[3];
    int32_t kind;
  };
  static constexpr Row kRows[] = {
      {{0, 47, 48}, kLoadWholeFilter},     {{2, 49, 50}, kLoadPixelChooser},
      {{34, 51, 52}, kLoadGradient},       {{92, 95, 96}, kLoadLiftGammaGain},
      {{123, 125, 126}, kLoadBeatReactor}, {{130, 132, 133}, kLoadLensFlareRayType},
  };
  // No code occurs in two rows, so row order does not matter. Code 49 gives kLoadPixelChooser
  // whatever kind was passed; code 7 is in no row and returns kind.
  for (const Row& row : kRows)
    if (OneOf(code, row.codes)) return row.kind;
  return kind;
}

// The two numbering schemes do not overlap, so the flag must match the filter: 960 belongs only
// under the older scheme. Each range has one identifier taken out.
bool ParamIsInPixelChooserSubset(bool olderScheme, int32_t id) {
  if (olderScheme) return InRange(id, 950, 1000) && id != 986;
  return InRange(id, 0x610000, 0x61002F) && id != 0x610021;
}

// The sign test comes first, so negative identifiers are not shifted. 0x630005 >> 16 is 0x63 and
// belongs; 0x630008 is the exception.
bool ParamIsInGradientSubset(int32_t id) { return id > 0 && (id >> 16) == 0x63 && id != 0x630008; }

bool ParamIsInLiftGammaGainSubset(int32_t id) {
  static constexpr int32_t kIds[] = {0x990011, 0x990013, 0x99002C, 0x99002F, 0x99003A, 0x990063};
  return OneOf(id, kIds) || InRange(id, 0x99001A, 0x99001F);
}

bool ParamIsInBeatReactorSubset(int32_t id) {
  // The gaps are deliberate parts of the test: 3021 to 3025 and 3171 are not members.
  return InRange(id, 3000, 3020) || InRange(id, 3026, 3170) || InRange(id, 3172, 3239);
}

bool ParamIsInLensFlare3DRayTypeSubset(int32_t id) {
  static constexpr int32_t kIds[] = {0x9E0004, 0x9E002C, 0x9E002E, 0x9E003D, 0x9E0169};
  return OneOf(id, kIds) || InRange(id, 0x9E0092, 0x9E0097) || InRange(id, 0x9E0099, 0x9E009F);
}

// Matches the whole group, 0x400000 to 0x40FFFF.
bool IsMotionTrackerParamDefault(int32_t id) { return (id >> 16) == 64; }

bool SkipAddingParamToPresetDefault(int32_t id) {
  static constexpr int32_t kIds[] = {951,      992,      3236,     0x610002, 0x61002F, 0x6303E8,
                                     0x84002E, 0x99006A, 0x9A004A, 0x9A004F, 0x9A0226, 0x9A0253,
                                     0x9A02D4, 0x9A02FF, 0x9A0327};
  return OneOf(id, kIds) || InRange(id, 0x9B0001, 0x9B0008);
}

}  // namespace krv::presets
