// The pass of "KRV Rode Zadodo": for every pixel, how much survives the ragged cut across the
// spot's border band, the coloured rim along the cut, and the result's colour and alpha.
#pragma once

#include "image/render/GenericXYProcess.h"

class Host;
class PixWorld;

namespace SpotTatterFilterNS {

class SpotTatterParams;

class SpotTatterPass : public BaseGenericXYPass {
 public:
  SpotTatterPass(Host* host, const PixWorld& source, const PixWorld& destination,
                 const SpotTatterParams& params);

  // Rows top to bottom − 1 over the whole width.
  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const SpotTatterParams& mParams;
};

}  // namespace SpotTatterFilterNS
