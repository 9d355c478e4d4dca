// The per-pixel work of "KRV Ruve Vovudir" on bands of full rows: alpha ramped across the spot's
// border band by the signed distance to the outline, the colours left as they are.
#pragma once

#include "filters/spots/spotfeather/SpotFeatherParams.h"
#include "image/render/GenericXYProcess.h"

namespace SpotFeatherFilterNS {

class SpotFeatherPass : public BaseGenericXYPass {
 public:
  SpotFeatherPass(const PixWorld* source, const PixWorld* destination, Host* host, const SpotFeatherParams* params)
      : BaseGenericXYPass(source, destination, host), mParams(params) {}

  // Asks the host every 32 rows and leaves the band when it wants the render stopped.
  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const SpotFeatherParams* mParams;
};

}  // namespace SpotFeatherFilterNS
