// The per-pixel work of the Veruz Oriz renderer on bands of whole rows: the ramp (mode 0) or
// the mask correction of the "RGBA" and "A" styles (any other mode).
#pragma once

#include "filters/edges/veruzoriz/PowerRampParams.h"
#include "image/render/GenericXYProcess.h"

namespace PowerRampFilterNS {

class PowerRampPass : public BaseGenericXYPass {
 public:
  static constexpr int32_t kRamp = 0;
  static constexpr int32_t kCorrectMask = 1;

  PowerRampPass(const PixWorld* source, const PixWorld* destination, Host* host, const PowerRampParams* params,
                int32_t mode)
      : BaseGenericXYPass(source, destination, host), mParams(params), mMode(mode) {}

  void RenderBlock(ShortRect& block, int32_t group) override;
  void RampRender(ShortRect& block);
  void CorrectMask(ShortRect& block);

 private:
  // Asked every 16 rows: the host wants the render stopped.
  bool Stopped(int y) const;

  const PowerRampParams* mParams;
  int32_t mMode;
};

}  // namespace PowerRampFilterNS
