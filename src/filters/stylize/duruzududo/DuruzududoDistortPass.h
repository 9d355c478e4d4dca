// The blobs' lit, refracted image: the source read through the slope of the height map, lit as
// liquid, cut away below the cut-off with a soft edge along it.
#pragma once

#include <cstdint>

#include "filters/stylize/common/LitHeightMap.h"

class BaseKeyFrame;

namespace DuruzududoFilterNS {

struct DuruzududoParams;

// The shared lit pass with the blobs' settings.
litheightmap::Settings DuruzududoPassSettings(const DuruzududoParams& params);

class DuruzududoDistortPass : public litheightmap::LitHeightMapPass {
 public:
  // groups is the process's line-group count.
  DuruzududoDistortPass(Host* host, const PixWorld& source, const PixWorld& destination,
                        const DuruzududoParams& params, int32_t groups, BaseKeyFrame& keyFrame);
};

}  // namespace DuruzududoFilterNS
