// The glass's lit, refracted image: the source read through the slope of the height map and
// lit as a sheet of glass, without clipping.
#pragma once

#include <cstdint>

#include "filters/stylize/common/LitHeightMap.h"

class BaseKeyFrame;

namespace GlassFilterNS {

struct GlassParams;

// The shared lit pass with the glass's settings; groups is the process's line-group count.
litheightmap::Settings GlassPassSettings(const GlassParams& params);

class GlassDistortPass : public litheightmap::LitHeightMapPass {
 public:
  GlassDistortPass(Host* host, const PixWorld& source, const PixWorld& destination, const GlassParams& params,
                   int32_t groups, BaseKeyFrame& keyFrame);
};

}  // namespace GlassFilterNS
