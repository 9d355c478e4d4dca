/*
 * Limits the opacity and passes the host and destination on to the base parameters.
 */
#include "filters/time/timeblend/TimeBlendParams.h"

#include <cmath>

#include "shell/FilterShell.h"

namespace timeblend {

float LimitedOpacity(float value) {
  // Every comparison with NaN is false, so without this test the line below would return it
  // unchanged.
  if (std::isnan(value)) return kDefaultBufferOpacity;
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

}  // namespace timeblend

TimeBlendParams::TimeBlendParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest) {}

TimeBlendParams::TimeBlendParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}
