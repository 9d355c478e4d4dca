/*
 * Limits the wire removal settings to usable numbers and builds the parameter object from either a
 * filter or a bare host.
 */
#include "filters/image/simplewireremoval/SimpleWireRemovalParams.h"

#include <cmath>

#include "shell/FilterShell.h"

namespace SimpleWireRemovalFilterNS {

namespace {
constexpr float kLargestFrameOffset = 60.0f;
constexpr float kDefaultFrameOffset = 2.0f;
constexpr float kDefaultUnitSetting = 0.5f;
}  // namespace

int32_t RoundedFramesToOffset(float value) {
  // NaN is replaced first because both limit comparisons are false for it and it would reach the
  // integer cast.
  if (std::isnan(value)) value = kDefaultFrameOffset;
  if (value < -kLargestFrameOffset) value = -kLargestFrameOffset;
  if (value > kLargestFrameOffset) value = kLargestFrameOffset;
  // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
  return static_cast<int32_t>(std::floor(value + 0.5f));
}

float LimitedUnitSetting(float value) {
  if (std::isnan(value)) return kDefaultUnitSetting;
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

SimpleWireRemovalParams::SimpleWireRemovalParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest) {}

SimpleWireRemovalParams::SimpleWireRemovalParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

}  // namespace SimpleWireRemovalFilterNS
