// The Veruz Oriz renderer: draws a four-stop colour ramp, linear or radial, eased between the
// stops and optionally stretched, mirrored or repeated, into the destination; then, for the
// styles that keep the source's alpha, multiplies it in.
#pragma once

#include "filters/edges/veruzoriz/PowerRampParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace PowerRampFilterNS {

class PowerRampRenderer : public BaseRenderer {
 public:
  // Reads the key frame into the record and prepares the stops and colours; never fails.
  PowerRampRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                    PowerRampParams& params);
  ~PowerRampRenderer() override = default;

  // Overwrites the whole destination with the ramp.
  void RenderMainRamp();
  // "RGBA": the ramp's alpha times the source's; "A": the source's colour under that alpha.
  void RenderCorrectMasking();

 private:
  void RunPass(int32_t mode);

  const PixWorld& mSource;
  const PixWorld& mDestination;
  PowerRampParams& mParams;
};

}  // namespace PowerRampFilterNS
