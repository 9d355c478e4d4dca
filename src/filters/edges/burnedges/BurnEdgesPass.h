// The three passes of "KRV Burn Edges" over bands of whole rows: the texture roughening the
// edge map, the burn painting the destination from the map and the source, and the alpha
// conform multiplying the destination's alpha by the source's.
#pragma once

#include <cstdint>

#include "filters/edges/burnedges/BurnEdgesParams.h"
#include "image/render/GenericXYProcess.h"

namespace BurnEdgesFilterNS {

enum BurnPassMode : int32_t { kTexturePass = 0, kSmoothedAlphaPass = 1, kBurnPass = 2, kConformPass = 3 };

class BurnEdgesPass : public BaseGenericXYPass {
 public:
  BurnEdgesPass(Host* host, const PixWorld* source, const PixWorld* dest, BurnEdgesParams& params,
                int32_t mode);
  ~BurnEdgesPass() override;

  // Rows block.top .. block.bottom - 1 across the whole width; left and right are not used.
  void RenderBlock(ShortRect& block, int32_t group) override;

  void AddNoise(const ShortRect& block, int32_t group);
  void MainBurn(const ShortRect& block);
  void ModulateDestAlpha(const ShortRect& block);
  // The smoothed alpha map written into the destination's alpha.
  void KeepSmoothedAlpha(const ShortRect& block);

 private:
  // True when the host asks to stop; asked on every 32nd row.
  bool StopAt(int32_t row) const;

  BurnEdgesParams& mParams;
  int32_t mMode;
};

}  // namespace BurnEdgesFilterNS
