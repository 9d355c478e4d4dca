// The per-pixel work of "KRV Rivu Dozid" on bands of full rows: the lit, bevelled band along the
// spot's outline (3 pixels of it outside, the rest inside), its soft edges and keying, and the
// frame opacity; outside the band the source, keyed where asked.
#pragma once

#include "filters/spots/spotframe/SpotFrameParams.h"
#include "image/render/GenericXYProcess.h"

namespace SpotFrameFilterNS {

class SpotFramePass : public BaseGenericXYPass {
 public:
  SpotFramePass(const PixWorld* source, const PixWorld* destination, Host* host, const SpotFrameParams* params)
      : BaseGenericXYPass(source, destination, host), mParams(params) {}

  // Asks the host every 16 rows and leaves the band when it wants the render stopped.
  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const SpotFrameParams* mParams;
};

}  // namespace SpotFrameFilterNS
