// What the render drivers use of the resampling subsystem and the pixel operations, installed
// by them when they start. Without them renderers get no resampler (null), which only
// renderers that sample need, and amount maps get no lookup table.
#pragma once

#include "image/ImageGeometry.h"

class AreaResample;    // area-averaging resampler over a source image
class ChannelProcessMap;  // one-channel float matte of the pixel operations
class FixedPixelArea;  // fixed-point pixel-area sampler of the filter processes
class PixWorld;

struct RenderResamplingServices {
  AreaResample* (*createAreaResample)(const PixWorld& source, bool noTransparencyMeasurement) = nullptr;
  void (*deleteAreaResample)(AreaResample* resampler) = nullptr;
  // Samples `area` of the source for a destination row of `destinationWidth` pixels.
  FixedPixelArea* (*createFixedPixelArea)(const PixWorld& source, const ShortRect& area,
                                          int destinationWidth, const PixWorld* destination) = nullptr;
  void (*deleteFixedPixelArea)(FixedPixelArea* sampler) = nullptr;
  // Prepares the map's lookup table of amounts running from `from` to `to`.
  void (*makeMapToFloatTable)(ChannelProcessMap* map, float from, float to) = nullptr;
};

// The services of this build's module.
RenderResamplingServices& GetRenderResamplingServices();
