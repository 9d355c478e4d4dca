// The settings of one MinMax render, filled by the renderer and read by every pass.
#pragma once

#include <cstdint>

#include "filters/image/minmax/MinMaxParamIDs.h"
#include "image/render/GenericXYProcess.h"

namespace MinMaxFilterNS {

struct MinMaxParams {
  int32_t mChannel = kChannelRGB;
  int32_t mOperation = kOperationMaximum;
  // What the next pass does: 0 or 1 once, or 2 or 3 as two steps along one direction.
  MinMaxOperation mPassOperation = kOperationMaximum;
  // Odd window sizes; the narrow one when interpolating, the wide one then 2 more.
  int32_t mHorizontalWidth = 1;
  int32_t mHorizontalWideWidth = 1;
  int32_t mVerticalWidth = 1;
  int32_t mVerticalWideWidth = 1;
  MPRenderMode mDirection = kModeRows;
  bool mHorizontalInterpolation = false;
  bool mVerticalInterpolation = false;
  float mHorizontalFraction = 0.0f;
  float mVerticalFraction = 0.0f;
  bool mSingleOperation = true;
};

}  // namespace MinMaxFilterNS
