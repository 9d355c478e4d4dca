#pragma once

#include "filters/blur/vectorblur/VectorBlurParams.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "pixelops/floatmap/Float32Map.h"

namespace VectorBlurFilterNS {

// The map code a "Base Map on" item extracts; unknown items take the alpha-weighted luminance.
Float32MapChannel MapChannelCode(int32_t item);

// Blurs every pixel along a vector of its own, taken from a blurred one-channel map of the
// snapshot's map source. Other filters build it on their own key frames: it reads only
// "Ignore Edge Pixels", "Vector Type", "Angular Offset", "Texture", "Blur length",
// "Base Map on" and "Map Softness". The snapshot must outlive the renderer, which frees the
// map and the reciprocal table it built there.
class VectorBlurRenderer : public BaseRenderer {
 public:
  VectorBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                     VectorBlurParams& params);
  ~VectorBlurRenderer();
  VectorBlurRenderer(const VectorBlurRenderer&) = delete;
  VectorBlurRenderer& operator=(const VectorBlurRenderer&) = delete;

  // Source into dest. Throws 512 when the map source, the source, the destination or the
  // chooser's weights differ in size. A stop leaves dest partly or wholly unwritten.
  void Render();
  // The map of the image's channel for a "Base Map on" item, blurred twice by softness.
  void PrepFloat32Map(const PixWorld& image, int32_t item, float softness);

 private:
  bool StopRequested() const;
  void CheckSizes() const;

  const PixWorld& mSource;
  const PixWorld& mDest;
  VectorBlurParams& mParams;
};

}  // namespace VectorBlurFilterNS
