// The frame's scales the glue, glass and blob records share: the downsampling, the pixel and
// field aspects and the two scales made of them with their inverses.
#pragma once

#include "shell/FilterShell.h"

namespace glassfamily {

// Params is any record with the mDownsample, mInvPixelAspect, mFieldAspectY, mScale and
// mInvScale fields.
template <class Params>
void FillRenderScales(FilterShell& shell, Params& params) {
  int xNum = 1, yNum = 1;
  unsigned xDen = 1, yDen = 1;
  shell.GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen);
  params.mDownsampleX = float(xNum) / float(xDen);
  params.mDownsampleY = float(yNum) / float(yDen);
  params.mInvPixelAspect = 1.0f / shell.GetPixelAspect();
  params.mFieldAspectY = shell.GetFieldRenderingAspectY();
  params.mScaleX = params.mDownsampleX * params.mInvPixelAspect;
  params.mScaleY = params.mDownsampleY * params.mFieldAspectY;
  params.mInvScaleX = 1.0f / params.mScaleX;
  params.mInvScaleY = 1.0f / params.mScaleY;
}

}  // namespace glassfamily
