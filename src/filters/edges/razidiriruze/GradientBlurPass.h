// The per-pixel work of the Razidiri Ruze renderer on bands of rows: the blur by each pixel's
// gradient radius (mode 0), the matte alone where every radius is tiny (mode 3), or the
// preview of the radius field (mode 4).
#pragma once

#include "filters/edges/razidiriruze/GradientBlurParams.h"
#include "image/render/GenericXYProcess.h"

namespace GradientBlurFilterNS {

class GradientBlurPass : public BaseGenericXYPass {
 public:
  static constexpr int32_t kBlur = 0;
  static constexpr int32_t kMatting = 3;
  static constexpr int32_t kPreview = 4;

  GradientBlurPass(const PixWorld* source, const PixWorld* destination, Host* host, const GradientBlurParams* params,
                   int32_t mode)
      : BaseGenericXYPass(source, destination, host), mParams(params), mMode(mode) {}

  void RenderBlock(ShortRect& block, int32_t group) override;
  void RenderSNQBlur(ShortRect& block, int32_t group);
  void RenderMatting(ShortRect& block, int32_t group);
  void RenderPreview(ShortRect& block, int32_t group);

 private:
  // Row y's radii after the inversion and the chooser's multiplication.
  void BlurRadii(int y, int width, float* radii) const;
  // Asked every 16 rows: the host wants the render stopped.
  bool Stopped(int y) const;

  const GradientBlurParams* mParams;
  int32_t mMode;
};

}  // namespace GradientBlurFilterNS
