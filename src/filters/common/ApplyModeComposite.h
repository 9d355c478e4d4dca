// A filter's result laid over its source in one of the shared "Apply Mode" modes, weighted by
// "Apply Mix": the threshold filters' and the stylize filters' composite step.
#pragma once

#include <cstdint>

#include "pixelops/blend/ApplyPixelLine.h"
#include "pixelops/blend/PixelApplyMode.h"

class PixWorld;

namespace applymode {

inline constexpr uint32_t kApplyModeID = 0x840027;
inline constexpr uint32_t kApplyMixID = 0x840028;

// The "Apply Mode" items.
inline constexpr const char* kApplyModeItems =
    "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|"
    "Difference X 2|Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|"
    "Lightness|Boost Expo 1|Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix";

// How "Apply Mix" (0 to 100) becomes the mode's weight in 256ths. The families formed it
// differently, and stored projects show the difference in the integer builds.
enum class MixWeight {
  // A float product, whole 256ths in the integer builds (the threshold filters).
  kFloatProductTruncated,
  // The product in double precision, rounded to float once (the stylize filters).
  kDoubleProduct,
};

// The weight of "Apply Mix" in 256ths.
float ApplyMixWeight(float applyMix, MixWeight form);

// "Apply Mix" (0 to 100) as PixMapApply's share of the mode, × 2.56 / 256 in double precision:
// at most full, 0 for a share that is not positive; whole steps of the build's amount in the
// integer builds.
ApplyAmount ApplyMixShare(float applyMix);

// Lays dest (the filter's result) over source into dest in the "Apply Mode" item's mode,
// weighted by "Apply Mix". "Normal" lays nothing: the weight has no effect there.
void ComposeApplyMode(const PixWorld& source, const PixWorld& dest, int applyModeItem, float applyMix,
                      MixWeight form);

// Lays layer over base into layer in `mode`, weighted by `weight` in 256ths: the layered
// composite with opacity 256, the composited alpha kept, no second mode, levels off and no
// choosers.
void ComposeInMode(const PixWorld& base, const PixWorld& layer, PixelApplyMode mode, float weight);

}  // namespace applymode
