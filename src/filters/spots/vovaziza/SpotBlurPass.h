// The per-pixel work of the Vova Ziza renderer on bands of rows: the blur by the spot weight's
// radius (mode 0) or the preview of the weight (mode 3).
#pragma once

#include "image/render/GenericXYProcess.h"
#include "filters/spots/vovaziza/SpotBlurParams.h"

namespace SpotBlurFilterNS {

class SpotBlurPass : public BaseGenericXYPass {
 public:
  static constexpr int32_t kBlur = 0;
  static constexpr int32_t kPreview = 3;

  SpotBlurPass(const PixWorld* source, const PixWorld* destination, Host* host, const SpotBlurParams* params,
               int32_t mode)
      : BaseGenericXYPass(source, destination, host), mParams(params), mMode(mode) {}

  void RenderBlock(ShortRect& block, int32_t group) override;
  void RenderSNQBlur(ShortRect& block, int32_t group);
  void RenderPreview(ShortRect& block, int32_t group);

 private:
  // The spot weight of row y's pixels 0 .. width-1.
  void RowWeights(int y, int width, float* weights) const;
  // Asked every 16 rows: the host wants the render stopped.
  bool Stopped(int y) const;

  const SpotBlurParams* mParams;
  int32_t mMode;
};

}  // namespace SpotBlurFilterNS
