// The render-geometry snapshot of line renderers and tiled passes: downsampling, pixel
// aspect and field aspect, and the scales derived from them.
#pragma once

class Host;
class PixWorld;

class BaseGenericXYParams {
 public:
  // Reads the host's downsampling ratios, pixel aspect and field-rendering aspect (all 1
  // without a host). The image is not used.
  BaseGenericXYParams(Host* host, const PixWorld* image);
  virtual ~BaseGenericXYParams();

  float mDownsampleX = 1.0f;
  float mDownsampleY = 1.0f;
  float mInversePixelAspect = 1.0f;
  float mFieldAspectY = 1.0f;
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
  float mInverseScaleX = 1.0f;
  float mInverseScaleY = 1.0f;
};
