// The renderer of "KRV Ruve Vovudir": reads the frame's parameters into the record, builds the
// spot and runs the feather pass over the output in bands of rows.
#pragma once

#include "image/render/BaseRenderer.h"

class PixWorld;

namespace SpotFeatherFilterNS {

class SpotFeatherParams;

class SpotFeatherRenderer : public BaseRenderer {
 public:
  SpotFeatherRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                      SpotFeatherParams& params);
  ~SpotFeatherRenderer() override = default;

  // False when the render was stopped.
  bool Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  SpotFeatherParams& mParams;
};

}  // namespace SpotFeatherFilterNS
