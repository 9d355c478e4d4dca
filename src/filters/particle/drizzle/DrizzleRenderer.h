// The rain of "KRV Zidizov": the ripples of every live drop summed into a height map over row
// bands, then the source refracted and lit through that surface row by row.
#pragma once

#include "filters/particle/drizzle/DrizzleParams.h"
#include "image/render/BaseRenderer.h"

class Host;
class PixWorld;

namespace DrizzleFilterNS {

class DrizzleRenderer : public BaseRenderer {
 public:
  DrizzleRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                  const DrizzleParams& params);

  // Renders the whole destination; true when the host asked to stop, the destination then
  // keeps what it held.
  bool Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  const DrizzleParams& mParams;
};

}  // namespace DrizzleFilterNS
