// What the render drivers use of the resampling subsystem, installed by it when it starts.
// Without them renderers get no resampler (null), which only renderers that sample need.
#pragma once

#include "image/ImageGeometry.h"

class AreaResample;    // area-averaging resampler over a source image
class FixedPixelArea;  // fixed-point pixel-area sampler of the filter processes
class PixWorld;

struct RenderResamplingServices {
  AreaResample* (*createAreaResample)(const PixWorld& source, bool noTransparencyMeasurement) = nullptr;
  void (*deleteAreaResample)(AreaResample* resampler) = nullptr;
  // Samples `area` of the source for a destination row of `destinationWidth` pixels.
  FixedPixelArea* (*createFixedPixelArea)(const PixWorld& source, const ShortRect& area,
                                          int destinationWidth, const PixWorld* destination) = nullptr;
  void (*deleteFixedPixelArea)(FixedPixelArea* sampler) = nullptr;
};

// The services of this build's module.
RenderResamplingServices& GetRenderResamplingServices();
