/*
 * Turns a stored parameter value into a whole number, narrowing it first by the parameter's
 * description and last by the caller's bounds.
 */
#include "params/ValidCount.h"

#include <algorithm>
#include <cmath>

#include "params/BaseKeyFrame.h"
#include "params/ParamDescriptor.h"

int32_t ValidCount(BaseKeyFrame& keyFrame, uint32_t id, CountBounds serves) {
  double value = keyFrame.GetParamValue(id).Float();
  const ParamDescriptor description = keyFrame.GetDescriptor(id);
  // std::clamp needs its minimum no greater than its maximum, so a reversed or NaN range counts as
  // no description.
  const bool described = description.mParameterType != kParamTypeUndescribed &&
                         description.mMinFloat <= description.mMaxFloat;
  if (std::isnan(value)) value = described ? description.mDefaultValue.Float() : 0.0;
  if (described) value = std::clamp(value, double(description.mMinFloat), double(description.mMaxFloat));
  // A default that is not a number either counts as the lowest the renderer serves.
  if (std::isnan(value)) return serves.low;
  // Limiting before the cast matters: 1e30 does not fit an int32_t, and casting it directly would
  // be undefined.
  return int32_t(std::clamp(std::round(value), double(serves.low), double(serves.high)));
}
