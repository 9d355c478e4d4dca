/*
 * Combines the host's downsampling with the pixel and field aspects into one scale per axis, and
 * keeps each scale's reciprocal.
 */
#include "image/render/BaseGenericXYParams.h"

#include "host/Host.h"

BaseGenericXYParams::BaseGenericXYParams(Host* host, const PixWorld*) {
  if (host != nullptr) {
    int xNum = 1, yNum = 1;
    unsigned xDen = 1, yDen = 1;
    host->GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen);
    if (xDen != 0) mDownsampleX = static_cast<float>(xNum) / static_cast<float>(xDen);
    if (yDen != 0) mDownsampleY = static_cast<float>(yNum) / static_cast<float>(yDen);
    mInversePixelAspect = 1.0f / host->GetPixelAspect();
    mFieldAspectY = host->GetFieldRenderingAspectY();
  }
  // A ratio of 1/2 and a pixel aspect of 2 give 0.5 * 0.5 = 0.25, with an inverse of 4.
  mScaleX = mDownsampleX * mInversePixelAspect;
  mScaleY = mDownsampleY * mFieldAspectY;
  mInverseScaleX = 1.0f / mScaleX;
  mInverseScaleY = 1.0f / mScaleY;
}

BaseGenericXYParams::~BaseGenericXYParams() = default;
