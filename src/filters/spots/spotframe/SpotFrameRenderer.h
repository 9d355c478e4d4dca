// The renderer of "KRV Rivu Dozid": reads the frame's parameters into the record, builds the
// spot (a border of at least 3 pixels, the first two positions kept apart) with its corner
// mitres, and runs the frame pass over the output in bands of rows.
#pragma once

#include "image/render/BaseRenderer.h"
#include "platform/pixels/PixelTypes.h"

class PixWorld;

namespace SpotFrameFilterNS {

class SpotFrameParams;

// A colour parameter as fractions of this build's full scale: bytes / 255 in the float and
// 8-bit builds, 255 -> 32768 and c -> c x 257 / 2 over 32768 in the 16-bit build.
PixFloat FrameColourOfBuild(Pix32 parameter);

class SpotFrameRenderer : public BaseRenderer {
 public:
  SpotFrameRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                    SpotFrameParams& params);
  ~SpotFrameRenderer() override = default;

  // False when the render was stopped.
  bool Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  SpotFrameParams& mParams;
};

}  // namespace SpotFrameFilterNS
