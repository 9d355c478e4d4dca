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

class AELights;     // the host's composition lights in shading form (lighting subsystem)
class BaseKeyFrame;
class Host;
class LightApply;   // one light's apply mode over a pixel (lighting subsystem)
struct PixFloat;
enum PixelApplyMode : int;

// The lights of a render. The host lights are installed by the shell, which knows the filter
// behind a host; without them a renderer has no host lights.
struct RenderLightServices {
  // The lights for a render, or null when the filter announces none or "Use Host Lights" is
  // off; scaleX and scaleY turn destination pixels into the lights' units.
  AELights* (*createCompositionLights)(Host* host, BaseKeyFrame& keyFrame, float scaleX, float scaleY) = nullptr;
  void (*deleteCompositionLights)(AELights* lights) = nullptr;
  // A light of the mode (null outside 0..21), installed by the lighting code itself. Without
  // it renderers get no lights.
  LightApply* (*createLightApply)(PixFloat& colour, PixelApplyMode mode, float ambientPercent, float mix) = nullptr;
  void (*deleteLightApply)(LightApply* light) = nullptr;
};

RenderLightServices& GetRenderLightServices();
